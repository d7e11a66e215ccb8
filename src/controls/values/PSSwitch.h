#pragma once

#include "controls/framework/StateImage.h"
#include "controls/values/LinearSlider.h"

/** A selector with one state for each picture of its skin. Clicks walk to and fro through them; a drag chooses one. */
class PSSwitch final : public LinearSlider
{
public:
    PSSwitch (PSCore* instance, int initialState);

    /** At 1 a drag of 40 pixels covers all states. */
    void SetMouseSensitivity (double sensitivity);

    /** The state that an Alt-click and the menu return to. */
    void SetDefaultState (int state);

    juce::String WantsSkinType() override { return "switch"; }
    void paintOverChildren (juce::Graphics& g) override { PaintMappingOverlays (g, false); }

    void OnLoadSkin (SkinObj& loadedSkin) override;
    void OnUnloadSkin() override { stateImages.clear(); }

    double ConvertComponentNormalizedValue (double proportion) override;
    bool TellsModuleFromAnyThread() override { return false; }
    bool CanEditValueDirectly() override { return false; }
    bool IsDiscrete() override { return true; }
    int GetNumSteps() override { return numStates; }

    bool hitTest (int x, int y) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override { ForwardMouseDoubleClick (event); }

private:
    void PaintPictures (juce::Graphics& g) override;
    void OnClick() override;
    bool MayTellModule() override { return ! IsFileDialogOpen(); }

    const StateImage* GetCurrentImage() const;
    int TakeStepFrom (int state);

    std::vector<StateImage> stateImages;
    int numStates = 0; ///< Kept while the skin is unloaded.
    int clickDirection = 1;
};
