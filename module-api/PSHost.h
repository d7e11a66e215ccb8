#pragma once

#include "ModuleTypes.h"

namespace juce
{
class Colour;
class Image;
class MidiBuffer;

template <typename ValueType>
class Point;

template <typename ValueType>
class Rectangle;
}

class Module;
class ModuleADSRGui;
class ModuleAnalogVUMeter;
class ModuleButton;
class ModuleCanvas;
class ModuleComponent;
class ModuleComponentContainer;
class ModuleCurve;
class ModuleDigitalCounter;
class ModuleEffectBase;
class ModuleEffectsContainer;
class ModuleEllipse;
class ModuleImage;
class ModuleJack;
class ModuleKeyboard;
class ModuleKnob;
class ModuleLED;
class ModuleLabel;
class ModuleLine;
class ModuleMultiJack;
class ModuleRangeControl;
class ModuleRectangle;
class ModuleScrollbar;
class ModuleSlider;
class ModuleSound;
class ModuleSoundView;
class ModuleSwitch;
class ModuleToggle;
class ModuleVUMeter;
class PSCore;

enum class JackType : int;
enum class KeyboardOrientation : int;
enum class TCurveEditType : int;
enum class TCurveMouseState : int;
enum class TCurveType : int;

enum class AnimationMode : int;
enum class TextJustification : int;

template <typename Control>
class ControlUse;

/** What PSModule_GetExtendedValue can be asked. Each answer is an int, stored through the first pointer. */
namespace ExtendedValue
{
inline constexpr int productHasCables = 1;
inline constexpr int lastMouseSourceIndex = 7;
}

/** The host, as a module sees it.

    The order of the 424 virtual operations is the binary interface: the numbers are their slots, the destructor takes
    0 and 1, and a reserved slot does nothing. Call them on the message thread unless their comment says otherwise.
    Texts are NUL-terminated Latin-1 unless it says otherwise, and a null text is the empty one. An operation whose
    handle names no control of its family does nothing and answers zero.
*/
class PSHost
{
public:
    explicit PSHost (PSCore& owner) : core (owner) {}
    virtual ~PSHost();

    //==================================================================================================================
    // Services (2 to 41)

    /** Any thread. The rate at which ProcessSample is called: the device's, times all oversampling. */
    virtual double PSModule_GetSampleRate();

    /** Any thread; outside ProcessSample only the tempo is filled in. */
    virtual void PSModule_GetTransport (ModuleTransport* transport);

    /** Asks for 1 to 16 times the rate, on top of the user's factor. Prepare follows when the rate changes. */
    virtual void PSModule_SetModuleOversampling (int factor);

    /** Only inside ProcessSample: sends one MIDI message out, at this sample. */
    virtual void PSModule_SendMidi (const std::uint8_t* bytes, int size);

    /** Any thread. Module::OnTimer is called with the id until the timer is stopped. */
    virtual void PSModule_StartTimer (int timerID, int intervalMs);
    virtual void PSModule_StopTimer (int timerID);

    /** The panel's size in pixels at 100 % zoom. */
    virtual void PSModule_SetInitialSize (int width, int height);

    /** A layout is a panel size with a place for some controls; see ModuleComponent_SetLayoutBounds. */
    virtual void PSModule_AddLayout (const char* name, int width, int height);
    virtual void PSModule_ShowLayout (const char* name);

    /** The first theme is the active one until the module or the user chooses another. */
    virtual void PSModule_AddTheme (const char* name);
    virtual void PSModule_SetActiveTheme (const char* name);

    /** The module's own settings, kept between runs. Values are UTF-8. False when the key was never set. */
    virtual bool PSModule_GetProperty (const char* key, char* buffer, int capacity);
    virtual void PSModule_SetProperty (const char* key, const char* value);

    /** Every edit between the two is one undo step. Batches nest. */
    virtual void PSModule_StartBatchUndo (const char* name);
    virtual void PSModule_EndBatchUndo();

    /** Answers false for a code that is not in ExtendedValue. */
    virtual bool PSModule_GetExtendedValue (int code, double, double, double, int, int, int, void* result, void*, void*,
                                            void*, void*);

    // Zoom, boxes, file dialogs and dropped files (18 to 24)

    /** Shows the panel at that zoom with the control in the middle, scrolling to it. Handle 0 or zoom 1 leaves that
        view again.
    */
    virtual void PSModule_ZoomToComponent (Handle handle, double zoom);

    /** Boxes that the module shows are answered later, and not while a file dialog of the module is open. */
    virtual void PSModule_ShowMessageBox (MessageBoxType type, const char* title, const char* text);

    /** The answer arrives as ModuleNotifications::questionAnswered, with the question's id. */
    virtual void PSModule_ShowQuestionBox (const char* questionID, const char* title, const char* text);

    /** The text arrives as ModuleNotifications::textEntered, with the request's id; Cancel sends nothing. */
    virtual void PSModule_GetTextDialog (const char* requestID, MessageBoxType type, const char* title,
                                         const char* message, const char* initialText);

    /** With its dot. Files of that kind dropped on the window arrive as ModuleNotifications::fileDropped. A reload
        forgets them.
    */
    virtual void PSModule_RegisterDropFileExtension (const char* extension);

    /** Waits for the user. Patterns such as "*.wav;*.aif", or null for all files. The chosen path is UTF-8 and cut
        to fit; false when the user cancelled or it does not fit.
    */
    virtual bool PSModule_ShowOpenFileDialog (const char* title, const char* patterns, char* path, int capacity);
    virtual bool PSModule_ShowSaveFileDialog (const char* title, const char* patterns, char* path, int capacity);

    // The about box (25)

    /** Opens the dialog with the product's name, version and build. */
    virtual void PSModule_ShowAbout();

    // The toolbar (26)

    /** Moves a control onto the toolbar, after Help and the controls moved there before it. It stays there until
        the module is unloaded.
    */
    virtual void PSModule_MoveToToolbar (Handle handle, bool);

    // Presets (27)

    /** Saves the current sound as a user preset of that category and name, and makes it the current preset. False
        when nothing was written.
    */
    virtual bool PSModule_SaveUserPreset (const char* category, const char* name);

    // Settings pages (28)

    /** Adds a page of the module's own to the settings dialog, after the built-in pages unless the module asked for
        its pages to come first (PSPrefs_CustomPagesGoBeforeBuiltIn). The container,
        made with ModuleComponentContainer_CreateComponentContainerGUIObject and left off the panel, is the page's
        content while the page is shown, at the page's size: about 500 by 330 pixels. The three names are of image
        resources for the page's icon when normal, under the mouse and pressed; a missing one shows the normal one.
        Pages keep the order in which they were added. A page whose container has been freed is left out; all of them
        go when the module is unloaded. False when the container is not one, the title is empty, or a page already
        has it.
    */
    virtual bool PSModule_AddSettingsPage (const char* title, Handle container, const char* normalImage,
                                           const char* overImage, const char* downImage);

    // Free

    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}

    //==================================================================================================================
    // Any control (42 to 73)

    /** Any thread. Shows a value without reporting it back. Unless fromHost is set, the host parameter follows. */
    virtual void ModuleComponent_UpdateGUIValue (Handle handle, double value, bool fromHost);

    /** Any thread. The name of a skin of the control's own skin type. */
    virtual void ModuleComponent_SetSkin (Handle handle, const char* skin);

    /** The skin for one theme. In other themes the control has the first skin that it was given. */
    virtual void ModuleComponent_SetSkinForTheme (Handle handle, const char* theme, const char* skin);

    /** Any thread. */
    virtual void ModuleComponent_SetVisible (Handle handle, bool visible);
    virtual void ModuleComponent_SetEnabled (Handle handle, bool enabled);

    virtual void ModuleComponent_SetAllowUndo (Handle handle, bool allow);

    /** Shows the tooltip text in a plain tooltip instead of the value bubble. */
    virtual void ModuleComponent_SetUseStandardTooltip (Handle handle, bool standard);

    /** Where the control is in one layout. A control that has a place in some layouts is hidden in the others. */
    virtual void ModuleComponent_SetLayoutBounds (Handle handle, const char* layout, int x, int y, int width,
                                                  int height);

    /** Slants a label's text: x' = x + shearX * y, y' = y + shearY * x. */
    virtual void ModuleComponent_SetShear (Handle handle, float shearX, float shearY);

    /** Any thread. In the parent's pixels. */
    virtual void ModuleComponent_SetPosition (Handle handle, int x, int y);
    virtual void ModuleComponent_SetSize (Handle handle, int width, int height);

    virtual void ModuleComponent_SetWantsMouseNotifications (Handle handle, bool wanted);

    /** Once this returns the host no longer uses the control object, even when it is called from one of its calls. */
    virtual void ModuleComponent_FreeComponent (Handle handle);

    virtual void ModuleComponent_SetHasSeparateSkinsForEachParentContainerLayer (Handle handle, bool separate);
    virtual void ModuleComponent_SetSkinForParentContainerLayer (Handle handle, const char* layer, const char* skin);
    virtual void ModuleComponent_SendMouseNotificationsWhenDisabled (Handle handle, bool send);

    /** Leaves the control's preset state to its parent. */
    virtual void ModuleComponent_SetLoadedByParent (Handle handle, bool loadedByParent);

    virtual void Reserved59() {}
    virtual void Reserved60() {}
    virtual void Reserved61() {}
    virtual void Reserved62() {}
    virtual void Reserved63() {}
    virtual void Reserved64() {}
    virtual void Reserved65() {}
    virtual void ModuleComponent_SetCanBeMidiLearned (Handle handle, bool learnable);

    /** Sends the control's messages and value-text requests to another object than the loaded module. */
    virtual void ModuleComponent_SetModule (Handle handle, Module* receiver);

    virtual void Reserved68() {}
    virtual void Reserved69() {}
    virtual void ModuleComponent_SetUnloadSkinOnHide (Handle handle, bool unload);
    virtual void ModuleComponent_SetDoNotSaveInPresets (Handle handle);
    virtual void Reserved72() {}
    virtual void Reserved73() {}

    //==================================================================================================================
    // Containers (74 to 76)

    /** The control stays alive, but is no longer shown. */
    virtual void ModuleContainer_RemoveComponentFromContainer (Handle container, Handle control);

    /** The objects of all descendants that have a controller id, or null. Give the list back with the next operation.
     */
    virtual ModuleComponent** ModuleContainer_GetAllAutomatableControls (Handle container, int& count);
    virtual void ModuleContainer_DeleteListOfAutomatableControls (Handle container, ModuleComponent** list);

    //==================================================================================================================
    // Knobs (77 to 90)

    virtual Handle ModuleKnob_CreateKnobGUIObject (ModuleKnob* object, double min, double max, double defaultValue);

    /** The travel, in degrees clockwise from twelve o'clock. */
    virtual void ModuleKnob_SetKnobParams (Handle handle, float startDegrees, float endDegrees);

    /** At 1 a drag of 250 pixels covers the whole range. */
    virtual void ModuleKnob_SetMouseSensitivity (Handle handle, double sensitivity);

    /** With 0 steps the knob is continuous. It moves to the default without reporting that. */
    virtual void ModuleKnob_SetKnobRange (Handle handle, double min, double max, double defaultValue, bool bipolar,
                                          int steps);

    /** The name of a skin of type "dial-ring". */
    virtual void ModuleKnob_SetRingSkin (Handle handle, const char* skin);
    virtual void ModuleKnob_SetKnobAdjustsRing (Handle handle, bool adjusts);
    virtual void ModuleKnob_SetRingValue (Handle handle, double value);
    virtual void ModuleKnob_SetRangeSkewValue (Handle handle, double skew, bool symmetric);
    virtual void ModuleKnob_SetMidpointValue (Handle handle, double mid);
    virtual double ModuleKnob_GetValueToProportionOfLength (Handle handle);
    virtual double ModuleKnob_GetValueToProportionOfLength (Handle handle, double value);
    virtual double ModuleKnob_GetProportionOfLengthToValue (Handle handle, double proportion);
    virtual void ModuleKnob_SetLayersRotatable (Handle handle, bool back, bool top, bool toppermost);

    /** A stepped knob that is dragged past one end continues from the other. */
    virtual void ModuleKnob_SetKnobWrapsAround (Handle handle, bool wraps);

    //==================================================================================================================
    // Push buttons (91 to 103)

    /** A press is reported as the value 1 and its release as 0. The other operations take toggles too. */
    virtual Handle ModuleButton_CreateButtonGUIObject (ModuleButton* object);

    /** Pictures are named as in the section "overlay", or else "image". States: normal, hover, pushed, disabled. */
    virtual void ModuleButton_SetImageOverlay (Handle handle, const char* image);
    virtual void ModuleButton_SetButtonStateImageOverlay (Handle handle, const char* image, int state);

    /** A held button then reports 0 and 1 every 150 ms, and no 0 at its release. */
    virtual void ModuleButton_SetAutoRepeat (Handle handle, bool on);

    /** Neither the overlay's picture nor its text is drawn before this. */
    virtual void ModuleButton_ShowOverlay (Handle handle, bool show);

    /** A width of 0 centres the picture again, and gives the text the whole button. */
    virtual void ModuleButton_SetOverlayArea (Handle handle, juce::Rectangle<int> area);
    virtual void ModuleButton_SetOverlayTextFont (Handle handle, const char* typeface, int size, bool bold,
                                                  bool italic);
    virtual void ModuleButton_SetOverlayText (Handle handle, const char* text);
    virtual void ModuleButton_SetOverlayTextJustification (Handle handle, TextJustification justification);

    /** A drag from one such button sweeps over the others; see the dragButton codes of ModuleEvents. */
    virtual void ModuleButton_SetDragMode (Handle handle, bool on);
    virtual void ModuleButton_SetOverlayTextColor (Handle handle, juce::Colour colour);

    /** A state whose colour is transparent has the normal one. */
    virtual void ModuleButton_SetOverlayStateTextColor (Handle handle, juce::Colour colour, int state);

    /** While the mouse is dragging: offers the file (UTF-8) to other applications. */
    virtual bool ModuleButton_StartFileDrag (Handle handle, const char* path);

    //==================================================================================================================
    // Sliders (104 to 121)

    /** The steps count the positions, ends included; with 0 the slider is continuous. The value is also its default. */
    virtual Handle ModuleSlider_CreateSliderGUIObject (ModuleSlider* object, bool vertical, double min, double max,
                                                       double value, int steps);
    virtual void ModuleSlider_SetRangeSkewValue (Handle handle, double skew, bool symmetric);
    virtual void ModuleSlider_SetMidpointValue (Handle handle, double mid);
    virtual void ModuleSlider_SetSliderRange (Handle handle, double min, double max, double value, int steps);

    /** A relative drag covers the range in this many times the slider's present length. */
    virtual void ModuleSlider_SetMouseSensitivity (Handle handle, double factor);

    /** The size of the thumb, or of the frames of a film strip. */
    virtual void ModuleSlider_SetSliderSize (Handle handle, int width, int height);
    virtual void ModuleSlider_SetTrackSize (Handle handle, int thickness);

    /** A press then leaves the value where it is. */
    virtual void ModuleSlider_SetMouseDownRelativeDragMode (Handle handle, bool relative);

    /** The track is drawn this much short of that end. */
    virtual void ModuleSlider_SetRangeMinBlankPixels (Handle handle, int pixels);
    virtual void ModuleSlider_SetRangeMaxBlankPixels (Handle handle, int pixels);
    virtual double ModuleSlider_GetValueToProportionOfLength (Handle handle);
    virtual double ModuleSlider_GetValueToProportionOfLength (Handle handle, double value);
    virtual double ModuleSlider_GetProportionOfLengthToValue (Handle handle, double proportion);

    /** For a slanted track: the thumb's shift to the right at each end. Equal offsets shift nothing. */
    virtual void ModuleSlider_SetVerticalSliderThumbOffsets (Handle handle, int atMin, int atMax);
    virtual void ModuleSlider_SetVerticalSliderThumbMargins (Handle handle, int top, int bottom);

    /** Only the thumb, and the band that it travels in less the margins, take the mouse. */
    virtual void ModuleSlider_SetRestrictHitTestToThumbTrack (Handle handle, bool restricted);
    virtual void ModuleSlider_SetHitTestAreaMargins (Handle handle, int left, int right, int top, int bottom);

    /** The thumb's picture has a door at each end, which slides out of sight. */
    virtual void ModuleSlider_SetSlidingDoorThumb (Handle handle, bool on, int margin1, int margin2);

    //==================================================================================================================
    // Switches (122 to 125)

    /** The value is the number of the state, from 0. The skin decides how many there are. */
    virtual Handle ModuleSwitch_CreateSwitchGUIObject (ModuleSwitch* object, int initialState);
    virtual int ModuleSwitch_GetNumStates (Handle handle);

    /** At 1 a drag of 40 pixels covers all states. */
    virtual void ModuleSwitch_SetMouseSensitivity (Handle handle, double sensitivity);

    /** Sets the default, and leaves the state as it is. */
    virtual void ModuleSwitch_SetInitialState (Handle handle, int state);

    //==================================================================================================================
    // Labels (126 to 150)

    virtual Handle ModuleLabel_CreateLabelGUIObject (ModuleLabel* object, const char* text);

    /** Any thread. The text is reported back unless the object's own buffer already holds it. */
    virtual void ModuleLabel_SetNativeText (Handle handle, const char* text);
    virtual void ModuleLabel_SetTextColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetBorderColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetEditBackColor (Handle handle, int red, int green, int blue, int alpha);

    /** The name of one of the module's fonts, or else of one of the system's. The size is the height in pixels. */
    virtual void ModuleLabel_SetFont (Handle handle, const char* typeface, int size, bool bold, bool italic);

    /** The flags of juce::Justification. */
    virtual void ModuleLabel_SetJustificationFlags (Handle handle, int flags);
    virtual void ModuleLabel_SetTextHoverColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetHasCustomTextHoverColor (Handle handle, bool on);

    /** The text is then a whole number that the user drags, and each new one is reported as text. */
    virtual void ModuleLabel_SetIsNumberEditor (Handle handle, bool on);

    /** With the maximum below the minimum, dragging upward lowers the number. */
    virtual void ModuleLabel_SetNumberEditorRange (Handle handle, int minimum, int maximum);
    virtual void ModuleLabel_SetNumberEditorInterval (Handle handle, int interval);
    virtual void ModuleLabel_SetNumberEditorUsesMouseWheel (Handle handle, bool on);
    virtual void ModuleLabel_SetEditTextColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetEditOutlineColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLabel_SetBorderSize (Handle handle, int pixels);

    /** Editable and number labels are saved in presets. A preset's text is not reported: keep yours in GetState. */
    virtual void ModuleLabel_SetEditable (Handle handle, bool onSingleClick, bool onDoubleClick);
    virtual void ModuleLabel_SetMultiLineEdit (Handle handle, bool on);
    virtual void ModuleLabel_SetHorizontalScale (Handle handle, double scale);

    /** Extra space between letters, as a share of the font's height. */
    virtual void ModuleLabel_SetKerning (Handle handle, float kerning);

    /** Extra space between lines, in pixels. */
    virtual void ModuleLabel_SetLeading (Handle handle, float leading);
    virtual void ModuleLabel_SetMaxLines (Handle handle, int lines);
    virtual void ModuleLabel_SetAllowHorizontalCompression (Handle handle, bool on);

    /** Used when the theme is next made the active one. */
    virtual void ModuleLabel_SetColorsForTheme (Handle handle, const char* theme, int textRed, int textGreen,
                                                int textBlue, int textAlpha, int hoverRed, int hoverGreen,
                                                int hoverBlue, int hoverAlpha, int backRed, int backGreen, int backBlue,
                                                int backAlpha, int outlineRed, int outlineGreen, int outlineBlue,
                                                int outlineAlpha);

    //==================================================================================================================
    // LEDs (151 to 154)

    /** Its level, 0 to 1, is its value. A blink lights it at the last level above 0. */
    virtual Handle ModuleLED_CreateLEDGUIObject (ModuleLED* object);

    /** Any thread, as are the next two. LEDs with one period blink together. */
    virtual void ModuleLED_SetMomentaryBlink (Handle handle, int milliseconds);
    virtual void ModuleLED_SetBlinkEvery (Handle handle, int periodMs, int onTimeMs);
    virtual void ModuleLED_SetStopBlinking (Handle handle);

    //==================================================================================================================
    // Needle meters (155)

    /** The needle glides to the control's value, 0 to 1. */
    virtual Handle ModuleAnalogVUMeter_CreateAnalogVUMeterGUIObject (ModuleAnalogVUMeter* object);

    //==================================================================================================================
    // Digit counters (156 to 159)

    /** It shows its value as a whole number, or the bars that were set since. */
    virtual Handle ModuleDigitalCounter_CreateDigitalCounterGUIObject (ModuleDigitalCounter* object, int numDigits);

    /** Any thread. Digit 0 is the rightmost, and a negative one stands for all. */
    virtual void ModuleDigitalCounter_ClearDigitsBars (Handle handle, int digit);

    /** Any thread. From bit 0: top, top left, top right, middle, bottom left, bottom right, bottom. */
    virtual void ModuleDigitalCounter_SetDigitsBars (Handle handle, int digit, int mask);

    /** A TextJustification code. */
    virtual void ModuleDigitalCounter_SetJustificationFlags (Handle handle, int justification);

    //==================================================================================================================
    // Ellipses (160 to 163)

    virtual Handle ModuleEllipse_CreateEllipseGUIObject (ModuleEllipse* object);
    virtual void ModuleEllipse_SetEllipseColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleEllipse_SetBorderColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleEllipse_SetBorderSize (Handle handle, int pixels);

    //==================================================================================================================
    // Images and animations (164 to 189)

    /** A still image shows only its first frame. */
    virtual Handle ModuleImage_CreateImageGUIObject (ModuleImage* object, bool isAnimation);

    /** Images are named as in the section "image". A GIF gives one frame for each of its pictures. */
    virtual void ModuleImage_SetCurrentImage (Handle handle, const char* image);
    virtual void ModuleImage_AddNewImage (Handle handle, const char* image);

    /** The bytes may go when this returns. */
    virtual void ModuleImage_AddImageFromMemory (Handle handle, const void* data, std::int64_t size);
    virtual void ModuleImage_Clear (Handle handle);

    /** A hidden control may have unloaded its frames. */
    virtual int ModuleImage_GetNumberOfFrames (Handle handle);
    virtual void ModuleImage_SetCurrentFrame (Handle handle, int frame);
    virtual int ModuleImage_GetCurrentFrame (Handle handle);

    /** One frame for each period. Applying it now also starts the animation; otherwise it waits for the next tick. */
    virtual void ModuleImage_SetAnimationSpeed (Handle handle, int periodMs, bool applyNow);

    /** Goes on from the current frame, at the speed that was set. */
    virtual void ModuleImage_Animate (Handle handle, bool loop);
    virtual void ModuleImage_SetAnimateMode (Handle handle, AnimationMode mode);

    /** A negative frame stands for the one that the mode begins with. */
    virtual void ModuleImage_StartAnimation (Handle handle, AnimationMode mode, bool loop, int periodMs,
                                             int startFrame);

    /** The image's encoded bytes, or null. They last until the next operation gives them back. */
    virtual const void* ModuleImage_GetImageResource (Handle handle, const char* image, int& size);
    virtual void ModuleImage_FreeImageResource (Handle handle, const char* image);

    /** The second image is drawn when the first would have to be enlarged. */
    virtual void ModuleImage_SetCurrentImages (Handle handle, const char* image, const char* hiResImage);
    virtual void ModuleImage_AddNewImagePair (Handle handle, const char* image, const char* hiResImage);

    /** An animation's first frame then holds all its cells, side by side or in a grid. */
    virtual void ModuleImage_SetIsArtStrip (Handle handle, bool isArtStrip, int cellWidth, int cellHeight);
    virtual void ModuleImage_SetCustomArtStripLayout (Handle handle, int rows, int columns, int numFrames);
    virtual void ModuleImage_SetAnimationSpeed (Handle handle, int periodMs, float framesPerTick, bool applyNow);
    virtual void ModuleImage_StopAnimating (Handle handle);

    /** The function is asked for the frame whenever an animation is painted. Null turns that off. */
    virtual void ModuleImage_SetGetFrameCallback (Handle handle, int (*getFrame) (void*), void* context);

    /** Clockwise, about the centre or the point, which is in pixels of the picture or of the strip's cell. */
    virtual void ModuleImage_SetRotationAngleRadians (Handle handle, float radians);
    virtual void ModuleImage_SetRotationPoint (Handle handle, juce::Point<float> pivot);

    /** For a still image and for an animation. Used when the theme is next made the active one. */
    virtual void ModuleImage_SetImagesForTheme (Handle handle, const char* theme, const char* image,
                                                const char* hiResImage);
    virtual void ModuleImage_AddNewImageForTheme (Handle handle, const char* image, const char* theme);

    /** Shown instead of the frames while the parent container shows that layer. */
    virtual void ModuleImage_SetImagesForContainerLayer (Handle handle, const char* layer, const char* image,
                                                         const char* hiResImage);

    //==================================================================================================================
    // Keyboards (190 to 215)

    /** The orientation is a KeyboardOrientation. What the user plays reaches the module as messages, not as MIDI. */
    virtual Handle ModuleKeyboard_CreateKeyboardGUIObject (ModuleKeyboard* object, int orientation);
    virtual void ModuleKeyboard_SetKeyboardColors (Handle handle, juce::Colour white, juce::Colour black,
                                                   juce::Colour separator, juce::Colour mouseOver, juce::Colour keyDown,
                                                   juce::Colour text, juce::Colour blackKeyText,
                                                   juce::Colour buttonBackground, juce::Colour arrow,
                                                   juce::Colour shadow);

    /** A white key's width in pixels, and a black key's width and length as shares of a white key's. */
    virtual void ModuleKeyboard_SetKeySizes (Handle handle, float keyWidth, float blackWidthRatio,
                                             float blackLengthRatio);
    virtual void ModuleKeyboard_SetKeyRange (Handle handle, int lowNote, int highNote);
    virtual void ModuleKeyboard_SetScrollButtonsVisible (Handle handle, bool visible);
    virtual void ModuleKeyboard_SetScrollButtonWidth (Handle handle, int pixels);
    virtual void ModuleKeyboard_SetVelocity (Handle handle, float velocity, bool useMousePosition);
    virtual void ModuleKeyboard_SetMidiChannel (Handle handle, int channel);

    /** Any thread. Notes that are set are shown a moment later, and then reported as keyboardShowsNoteOn or Off. */
    virtual bool ModuleKeyboard_IsNoteOn (Handle handle, int channel, int note);
    virtual void ModuleKeyboard_SetNoteOn (Handle handle, int channel, int note, float velocity);
    virtual void ModuleKeyboard_SetNoteOff (Handle handle, int channel, int note, float velocity);

    /** Any thread. Each note is reported as keyboardNoteOff before this returns. Channel 0 stands for all. */
    virtual void ModuleKeyboard_SetAllNotesOff (Handle handle, int channel);

    virtual void ModuleKeyboard_SetNoteText (Handle handle, int note, const char* text);
    virtual void ModuleKeyboard_ClearNoteText (Handle handle, int note);
    virtual void ModuleKeyboard_ClearAllNoteText (Handle handle);

    /** While the keyboard has the focus, the computer key plays the note 12 * base octave + offset. */
    virtual void ModuleKeyboard_SetKeyPressForNote (Handle handle, int keyCode, int offset);
    virtual void ModuleKeyboard_RemoveKeyPressForNote (Handle handle, int offset);
    virtual void ModuleKeyboard_SetKeyPressBaseOctave (Handle handle, int octave);
    virtual void ModuleKeyboard_SetShowKeyPressMappingsOnKeys (Handle handle, bool show);

    virtual void ModuleKeyboard_SetOctaveForMiddleC (Handle handle, int octave);
    virtual int ModuleKeyboard_GetOctaveForMiddleC (Handle handle);

    /** Tints the keys from one note to another. These three take the handle in 32 bits. */
    virtual void ModuleKeyboard_ShowRangeOverlay (int handle, int lowNote, int highNote, int red, int green, int blue,
                                                  int alpha);
    virtual void ModuleKeyboard_HideRangeOverlay (int handle);
    virtual bool ModuleKeyboard_ShowingRangeOverlay (int handle);

    virtual void ModuleKeyboard_SetOrientation (Handle handle, KeyboardOrientation orientation);

    /** Any thread. Sets the buffer's notes that lie in the key range. */
    virtual void ModuleKeyboard_ProcessMidiBuffer (Handle handle, const juce::MidiBuffer* midi);

    //==================================================================================================================
    // Lines (216 to 224)

    /** A line is placed by its two ends, in its parent's pixels, and is invisible until it has a width. */
    virtual Handle ModuleLine_CreateLineGUIObject (ModuleLine* object);
    virtual void ModuleLine_SetLineColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleLine_SetLineWidth (Handle handle, float pixels);
    virtual void ModuleLine_SetStartPosition (Handle handle, int x, int y);
    virtual void ModuleLine_SetEndPosition (Handle handle, int x, int y);
    virtual void ModuleLine_SetPosition (Handle handle, int startX, int startY, int endX, int endY);

    /** The head is at the end, and needs a width and a length. */
    virtual void ModuleLine_SetHasArrow (Handle handle, bool hasArrow);
    virtual void ModuleLine_SetArrowWidth (Handle handle, float pixels);
    virtual void ModuleLine_SetArrowLength (Handle handle, float pixels);

    //==================================================================================================================
    // Rectangles (225 to 229)

    virtual Handle ModuleRectangle_CreateRectangleGUIObject (ModuleRectangle* object);
    virtual void ModuleRectangle_SetRectangleColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRectangle_SetBorderColor (Handle handle, int red, int green, int blue, int alpha);

    /** With round corners only the inner half of the border shows. */
    virtual void ModuleRectangle_SetBorderSize (Handle handle, int pixels);
    virtual void ModuleRectangle_SetCornerSize (Handle handle, int pixels);

    //==================================================================================================================
    // Scroll bars (230 to 237)

    /** Only the user's moves are reported, as ModuleEvents::scrolled. A bar whose thumb fills it always hides. */
    virtual Handle ModuleScrollbar_CreateScrollbarGUIObject (ModuleScrollbar* object, bool vertical, bool autoHide);
    virtual void ModuleScrollbar_SetRange (Handle handle, int min, int max);

    /** In the units of the range, as are the step and the position. */
    virtual void ModuleScrollbar_SetThumbSize (Handle handle, int size);
    virtual void ModuleScrollbar_SetSingleStepSize (Handle handle, int step);
    virtual void ModuleScrollbar_ScrollTo (Handle handle, int position);
    virtual void ModuleScrollbar_SetThumbColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleScrollbar_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleScrollbar_SetThumbCornerSize (Handle handle, double pixels);

    //==================================================================================================================
    // Sample players (238 to 256)

    /** The host never mixes a player into the output: the module reads it. All of these are for any thread, but a
        player must not be loaded or freed while it is read. Lengths and offsets count samples as they are read.
    */
    virtual Handle ModuleSound_CreateSoundObject (ModuleSound* object);

    /** WAV, AIFF, FLAC or Ogg Vorbis, resampled to the present processing rate. A load stops and empties the player. */
    virtual bool ModuleSound_LoadFromMemory (Handle handle, const char* data, int size);
    virtual bool ModuleSound_LoadFromFile (Handle handle, const char* path);
    virtual bool ModuleSound_LoadFromResource (Handle handle, const char* name);

    /** Raw samples are resampled to 48000 Hz, whatever the processing rate. The right channel may be null. */
    virtual bool ModuleSound_LoadAudioData (Handle handle, float* left, float* right, int numSamples, int sampleRate);

    /** UTF-8 that lasts until the next such call on the player, or null. */
    virtual const char* ModuleSound_GetMetaDataValue (Handle handle, const char* key);

    /** Answers how many samples it wrote: fewer at the end, unless the sound loops. The right buffer may be null. */
    virtual int ModuleSound_ReadSamples (Handle handle, int numSamples, float* left, float* right);
    virtual int ModuleSound_NumSamples (Handle handle);
    virtual double ModuleSound_SampleRate (Handle handle);
    virtual void ModuleSound_SetResampling (Handle handle, bool on);
    virtual bool ModuleSound_IsStereo (Handle handle);
    virtual int ModuleSound_CurrentOffset (Handle handle);
    virtual bool ModuleSound_SeekTo (Handle handle, int offset);

    /** Every load turns looping off. */
    virtual bool ModuleSound_Looping (Handle handle);
    virtual void ModuleSound_SetLooping (Handle handle, bool on);

    /** A player plays from Play until Stop, wherever its read position is. */
    virtual bool ModuleSound_IsPlaying (Handle handle);
    virtual void ModuleSound_Play (Handle handle, bool deleteWhenStopped);
    virtual void ModuleSound_Stop (Handle handle);

    /** Not for raw samples. The sound's own rate turns resampling off, and any other turns it on. */
    virtual void ModuleSound_SetOutputSampleRate (Handle handle, double rate);

    //==================================================================================================================
    // Waveform views (257 to 262)

    /** A view is also a sample player. The resolution is the length of sound that one point of the waveform shows. */
    virtual Handle ModuleSoundView_CreateSoundViewObject (ModuleSoundView* object, bool clickable, int resolutionMs);
    virtual void ModuleSoundView_SetColors (Handle handle, int playedRed, int playedGreen, int playedBlue,
                                            int unplayedRed, int unplayedGreen, int unplayedBlue, int backRed,
                                            int backGreen, int backBlue, int indicatorRed, int indicatorGreen,
                                            int indicatorBlue);
    virtual void ModuleSoundView_SetPlayedColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleSoundView_SetUnplayedColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleSoundView_SetBackColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleSoundView_SetPlayIndicatorColor (Handle handle, int red, int green, int blue, int alpha);

    //==================================================================================================================
    // Toggle buttons (263 to 266)

    /** Of the toggles with one parent and the same positive group, at most one is on. */
    virtual Handle ModuleToggle_CreateToggleGUIObject (ModuleToggle* object, bool on, std::int64_t radioGroup);

    /** For the time that the toggle is on. The picture is named as in the section "overlay". */
    virtual void ModuleToggle_SetButtonToggledStateImageOverlay (Handle handle, const char* image, int state);
    virtual void ModuleToggle_SetToggledOverlayStateTextColor (Handle handle, int red, int green, int blue, int alpha,
                                                               int state);

    /** Nothing is reported, not even for the toggles of the group that go off. */
    virtual void ModuleToggle_ForceToggleButtonToStateWithoutChangingGroupToggles (Handle handle, bool on);

    //==================================================================================================================
    // Level meters (267)

    /** Its level, 0 to 1, is its value. */
    virtual Handle ModuleVUMeter_CreateVUMeterGUIObject (ModuleVUMeter* object);

    //==================================================================================================================
    // Canvases (268 to 271)

    /** The object draws the picture, and gets mouse notifications from the start. */
    virtual Handle ModuleCanvas_CreateImageGUIObject (ModuleCanvas* object, int width, int height);

    /** Two canvas pixels to one of the panel, each way. Set the size and the position again afterwards. */
    virtual void ModuleCanvas_SetHighDensity (Handle handle, bool on);

    /** Any thread. The area is in canvas pixels. */
    virtual void ModuleCanvas_Invalidate (Handle handle);
    virtual void ModuleCanvas_InvalidateRect (Handle handle, int x, int y, int width, int height);

    //==================================================================================================================
    // Jacks and multi-jacks (272 to 274)

    /** A jack of the panel, a child of the panel until it is added to a multi-jack. */
    virtual Handle ModuleJack_CreateJackGUIObject (ModuleJack* object, JackType type);

    /** Moves the jack into the multi-jack, which takes its place, size and skin. */
    virtual void ModuleJack_AddToMultiJack (Handle jack, Handle multiJack);

    /** A spot for any number of cables of one type. It has no jacks until the module adds them. */
    virtual Handle ModuleMultiJack_CreateMultiJackGUIObject (ModuleMultiJack* object, JackType type);

    //==================================================================================================================
    // Curve editors (275 to 300)

    virtual Handle ModuleCurve_CreateCurveGUIObject (ModuleCurve* object);

    /** In either order. Clamps the values that the curve has; their setters do not. Handles and drags assume 0 to 1. */
    virtual void ModuleCurve_SetRange (Handle handle, float a, float b);
    virtual void ModuleCurve_SetStartValue (Handle handle, float value);
    virtual void ModuleCurve_SetEndValue (Handle handle, float value);
    virtual void ModuleCurve_SetControlPoint1 (Handle handle, float x, float y, bool);
    virtual void ModuleCurve_SetControlPoint2 (Handle handle, float x, float y, bool);

    virtual void ModuleCurve_SetCurveThickness (Handle handle, float pixels);
    virtual void ModuleCurve_SetBorderSize (Handle handle, float pixels);
    virtual void ModuleCurve_SetHasRoundedCorners (Handle handle, bool rounded);
    virtual void ModuleCurve_SetEditable (Handle handle, bool editable);
    virtual void ModuleCurve_SetHorizontal (Handle handle, bool horizontal);

    /** All colours are transparent at first. These and the two types show at the next repaint. */
    virtual void ModuleCurve_SetBackgroundColor (Handle handle, juce::Colour colour, TCurveMouseState state);
    virtual void ModuleCurve_SetCurveColor (Handle handle, juce::Colour colour, TCurveMouseState state);
    virtual void ModuleCurve_SetBorderColor (Handle handle, juce::Colour colour, TCurveMouseState state);
    virtual void ModuleCurve_SetDottedLineColor (Handle handle, juce::Colour colour, TCurveMouseState state);
    virtual void ModuleCurve_SetCurveType (Handle handle, TCurveType type);
    virtual void ModuleCurve_SetControlPoint1EditType (Handle handle, TCurveEditType type);

    /** Without a curve these four answer false, true, free and quadratic. */
    virtual bool ModuleCurve_IsEditable (Handle handle);
    virtual bool ModuleCurve_IsHorizontal (Handle handle);
    virtual TCurveEditType ModuleCurve_GetControlPt1EditType (Handle handle);
    virtual TCurveType ModuleCurve_GetCurveType (Handle handle);

    /** As drawn, in the control's pixels. The second control point is only written for a cubic curve. */
    virtual void ModuleCurve_GetControlPoints (Handle handle, juce::Point<float>& first, juce::Point<float>& second);
    virtual void ModuleCurve_GetStartAndEndPoints (Handle handle, juce::Point<float>& start, juce::Point<float>& end);

    /** As drawn, in fractions of the control from its bottom left. */
    virtual void ModuleCurve_GetNormalizedControlPts (Handle handle, float& x1, float& y1, float& x2, float& y2);

    /** Any thread, once the curve is set up. Both answer the point at t: x runs from 0 to 1, and y is a curve value. */
    virtual juce::Point<float> ModuleCurve_GetCurvePositionNormalized (Handle handle, float t);
    virtual juce::Point<float> ModuleCurve_GetCurvePosition (Handle handle, float t);

    //==================================================================================================================
    // Component containers (301 to 310)

    /** A layer is a page of a container's children. Names match in any case. The first layer is shown at once. */
    virtual void ModuleComponentContainer_AddLayer (Handle container, const char* layer);
    virtual Handle ModuleComponentContainer_CreateComponentContainerGUIObject (ModuleComponentContainer* object);
    virtual void ModuleComponentContainer_RemoveLayer (Handle container, const char* layer);

    /** Any thread. Shows the layer's members, except those that the module has hidden, and hides the other children. */
    virtual void ModuleComponentContainer_ShowLayer (Handle container, const char* layer);

    /** Also makes the control a child. It takes effect when the layer is next shown. */
    virtual void ModuleComponentContainer_AddComponentToLayer (Handle container, Handle control, const char* layer);
    virtual void ModuleComponentContainer_RemoveComponentFromLayer (Handle container, Handle control,
                                                                    const char* layer);

    /** A child's position is relative to its container. */
    virtual bool ModuleComponentContainer_AddChildComponent (Handle container, Handle control);
    virtual bool ModuleComponentContainer_RemoveChildComponent (Handle container, Handle control);
    virtual void ModuleComponentContainer_ShowAllChildren (Handle container);

    /** With the control's place in that layer. ModuleComponentContainer::unset leaves the position or size alone. */
    virtual void ModuleComponentContainer_AddComponentToLayerEx (Handle container, Handle control, const char* layer,
                                                                 int x, int y, int width, int height);

    //==================================================================================================================
    // ADSR editors (311 to 329)

    /** Edits arrive as ModuleNotifications::adsrEdited. The editor's values are not saved in presets. */
    virtual Handle ModuleADSRGui_CreateADSRObject (ModuleADSRGui* object);

    /** Each is 0 to 1 at first. A new range does not clamp the value, so set that afterwards. */
    virtual void ModuleADSRGui_SetAttackRange (Handle handle, double min, double max);
    virtual void ModuleADSRGui_SetDecayRange (Handle handle, double min, double max);
    virtual void ModuleADSRGui_SetSustainRange (Handle handle, double min, double max);
    virtual void ModuleADSRGui_SetReleaseRange (Handle handle, double min, double max);

    virtual void ModuleADSRGui_SetAttack (Handle handle, double time);
    virtual void ModuleADSRGui_SetDecay (Handle handle, double time);
    virtual void ModuleADSRGui_SetSustain (Handle handle, double level);
    virtual void ModuleADSRGui_SetRelease (Handle handle, double time);

    /** Shows the nodes, which have no size until they have a skin. */
    virtual void ModuleADSRGui_SetEditable (Handle handle, bool editable);
    virtual void ModuleADSRGui_SetSegmentColor (Handle handle, unsigned char red, unsigned char green,
                                                unsigned char blue, unsigned char alpha);

    /** The skin's id in hexadecimal. */
    virtual void ModuleADSRGui_SetNodeSkin (Handle handle, const char* skinID);
    virtual void ModuleADSRGui_SetSegmentThickness (Handle handle, float pixels);

    /** From the next change of a value or of the size, a fraction f of the range is drawn at f to this power. */
    virtual void ModuleADSRGui_SetAttackSkew (Handle handle, double skew);
    virtual void ModuleADSRGui_SetDecaySkew (Handle handle, double skew);
    virtual void ModuleADSRGui_SetSustainSkew (Handle handle, double skew);
    virtual void ModuleADSRGui_SetReleaseSkew (Handle handle, double skew);

    /** Any thread. Puts the marker on a stage, 0 to 3, at a progress from 0 to 1. */
    virtual void ModuleADSRGui_SetAnimationPosition (Handle handle, bool show, int stage, double progress);
    virtual void ModuleADSRGui_SetAnimationSkin (Handle handle, const char* skinID);

    //==================================================================================================================
    // Settings pages (330 to 336)

    /** Message thread. Puts the module's settings pages before the built-in ones (true) or after them (false, as at
        every load of a module).
    */
    virtual void PSPrefs_CustomPagesGoBeforeBuiltIn (bool first);
    virtual void Reserved331() {}
    virtual void Reserved332() {}
    virtual void Reserved333() {}
    virtual void Reserved334() {}
    virtual void Reserved335() {}
    virtual void Reserved336() {}

    //==================================================================================================================
    // Effect panels (337 to 339)

    /** Makes the panel of one effect, into which its controls go as into a container. ModuleFxContainer_AddEffect
        then places it in a chain. */
    virtual Handle ModuleEffectBase_CreateModuleEffectGUIObject (ModuleEffectBase* effect);

    /** The values of the panel's controls, as bytes that stay valid until the next call for that panel. */
    virtual const void* ModuleEffectBase_GetStateInformation (Handle panel, int& size);
    virtual void ModuleEffectBase_SetStateInformation (Handle panel, const void* data, int size);

    //==================================================================================================================
    // Effects sections (340 to 363)

    /** The section holds chains of slots, each slot at most one effect. Its child containers named "headerContainer"
        and "effectModulesContainer" are its header and the area in which one chain is shown at a time.
    */
    virtual Handle ModuleFxContainer_CreateFxContainerGUIObject (ModuleEffectsContainer* section);

    /** Places an effect's panel in a chain, which is made if need be; a negative slot is the first free one. */
    virtual void ModuleFxContainer_AddEffect (ModuleEffectBase* effect, int chain, ModuleEffectsContainer* section,
                                              int slot);
    virtual void ModuleFxContainer_SetVisibleEffectChain (int chain, ModuleEffectsContainer* section);
    virtual void ModuleFxContainer_MoveEffectToNewChain (ModuleEffectBase* effect, int chain, int slot,
                                                         ModuleEffectsContainer* section);

    /** The host frees the panel, or keeps it hidden for a while. */
    virtual void ModuleFxContainer_DeleteEffect (Handle panel, ModuleEffectsContainer* section);

    /** By shift slots within the effect's chain, negative toward slot 0. */
    virtual void ModuleFxContainer_MoveEffect (ModuleEffectBase* effect, int shift, ModuleEffectsContainer* section);

    /** The menu of chain presets, beside the control; and the box that saves one. */
    virtual void ModuleFxContainer_OnLoadEffectPresetRequested (ModuleEffectsContainer* section, Handle control);
    virtual void ModuleFxContainer_OnSaveEffectPresetRequested (ModuleEffectsContainer* section, Handle control);

    /** Scrolls the chain that is shown by whole panels, negative to the left. */
    virtual void ModuleFxContainer_UpdateScrollPosition (int steps, ModuleEffectsContainer* section);
    virtual bool ModuleFxContainer_CanScrollLeft (ModuleEffectsContainer* section);
    virtual bool ModuleFxContainer_CanScrollRight (ModuleEffectsContainer* section);

    /** 63 pixels high, or 347 again, keeping the bottom edge in place. */
    virtual void ModuleFxContainer_SetMinimized (ModuleEffectsContainer* section, bool minimized);
    virtual void ModuleFxContainer_SetEffectChainName (ModuleEffectsContainer* section, int chain, const char* name);
    virtual void ModuleFxContainer_SetEffectChainXPosition (ModuleEffectsContainer* section, int chain, int x);
    virtual void ModuleFxContainer_SetEffectChainHasFixedSlotCount (ModuleEffectsContainer* section, int chain,
                                                                    bool fixed);

    /** The bound of dragging and moving within the chain. */
    virtual void ModuleFxContainer_SetEffectChainNumSlots (ModuleEffectsContainer* section, int chain, int count);
    virtual void ModuleFxContainer_SetEffectChainMaxSlots (ModuleEffectsContainer* section, int chain, int count);

    /** Removes chains from the end, or adds them. */
    virtual void ModuleFxContainer_SetNumEffectChains (ModuleEffectsContainer* section, int count);
    virtual void ModuleFxContainer_SetEffectChainTheme (ModuleEffectsContainer* section, int chain, const char* theme);

    /** Adds a slot to the chain: a container, laid out to the right of the chain's earlier ones. */
    virtual void ModuleFxContainer_AddSlotComponent (ModuleEffectsContainer* section, Handle slot, int chain);

    /** Any thread. A control of an effect in the chain changed: the chain is marked edited. The rest is not read. */
    virtual void ModuleFxContainer_NotifyOfEffectModuleControlChange (ModuleEffectsContainer* section, int chain,
                                                                      ModuleEffectBase* effect,
                                                                      ModuleComponent* control, int code, double value,
                                                                      std::int64_t a, int b, int c, void* data);

    /** Exactly four labels, which show the chains' preset names: with n chains, chain i uses label 3 when it is the
        last, and label i otherwise. */
    virtual void ModuleEffectsContainer_SetPresetTextLabelComponentIDs (ModuleEffectsContainer* section,
                                                                        const Handle* labels, int count);

    /** While locked, loading a preset leaves the effects as they are. */
    virtual void ModuleFxContainer_LockEffects (ModuleEffectsContainer* section, bool locked);

    /** Between two effects of one kind, control by control of the same display name. */
    virtual void ModuleFxContainer_CopyEffectSettings (ModuleEffectsContainer* section, const std::uint8_t* sourceID,
                                                       const std::uint8_t* destinationID);

    //==================================================================================================================
    // Range controls (364 to 422)

    /** The chosen range is cut to the limits without a message. */
    virtual void ModuleRangeControl_SetMinMaxRange (Handle handle, int min, int max);
    virtual void ModuleRangeControl_GetMinMaxRange (Handle handle, int& min, int& max);

    /** Both ends are inclusive. A change is reported and can be undone, as one by the user. */
    virtual void ModuleRangeControl_SetCurrentRange (Handle handle, int start, int end);
    virtual void ModuleRangeControl_GetCurrentRange (Handle handle, int& start, int& end);
    virtual void ModuleRangeControl_SetBackgroundColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRangeControl_SetBorderColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRangeControl_SetBorderSize (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetCornerSize (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetTrackColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRangeControl_SetRangeColor (Handle handle, int red, int green, int blue, int alpha);

    /** The heights of the track and of the bar on it, and the y of the track. */
    virtual void ModuleRangeControl_SetTrackSize (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetRangeTrackSize (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetTrackOffset (Handle handle, int pixels);

    /** Replaces the linear scale. Positions are pixels from the left end of the track; both must ascend. */
    virtual void ModuleRangeControl_SetSnapMap (Handle handle, const int* values, const int* positions, int count);

    /** The first text stands for the minimum. */
    virtual void ModuleRangeControl_SetTextForValues (Handle handle, const char* const* texts, int count);

    /** Snaps to the centres of the keys of a keyboard whose note 0 is an A. */
    virtual void ModuleRangeControl_CreateKeyboardSnapMap (Handle handle, int firstNote, int lastNote,
                                                           float whiteKeyWidth, float blackKeyWidth, int startPosition);

    /** Names every value between the limits as a note: 60 is C4. */
    virtual void ModuleRangeControl_CreateKeyboardValuesForRange (Handle handle, int);

    /** How far a handle reaches past the edge that it marks. */
    virtual void ModuleRangeControl_SetHandleFluffSize (Handle handle, int pixels);

    /** Of the caption on the bar, as are the next three. */
    virtual void ModuleRangeControl_SetTextColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRangeControl_SetFont (Handle handle, int size, bool bold, bool italic, const char* typeface);
    virtual void ModuleRangeControl_SetDisplayText (Handle handle, const char* text);
    virtual void ModuleRangeControl_SetDisplayTextJustification (Handle handle, int flags);
    virtual void ModuleRangeControl_SetShowRangeValues (Handle handle, bool show);
    virtual void ModuleRangeControl_GetBackgroundColor (Handle handle, int& red, int& green, int& blue, int& alpha);
    virtual void ModuleRangeControl_GetBorderColor (Handle handle, int& red, int& green, int& blue, int& alpha);
    virtual int ModuleRangeControl_GetBorderSize (Handle handle);
    virtual int ModuleRangeControl_GetCornerSize (Handle handle);
    virtual int ModuleRangeControl_GetTrackSize (Handle handle);
    virtual int ModuleRangeControl_GetTrackOffset (Handle handle);
    virtual int ModuleRangeControl_GetRangeTrackSize (Handle handle);
    virtual void ModuleRangeControl_GetTrackColor (Handle handle, int& red, int& green, int& blue, int& alpha);
    virtual void ModuleRangeControl_GetRangeColor (Handle handle, int& red, int& green, int& blue, int& alpha);
    virtual void ModuleRangeControl_GetTextColor (Handle handle, int& red, int& green, int& blue, int& alpha);

    /** Texts come back as UTF-8, and without a NUL when they fill the buffer. */
    virtual void ModuleRangeControl_GetFont (Handle handle, int& size, bool& bold, bool& italic, char* typeface,
                                             int length);
    virtual void ModuleRangeControl_GetDisplayText (Handle handle, char* buffer, int length);
    virtual int ModuleRangeControl_GetDisplayTextJustification (Handle handle);
    virtual bool ModuleRangeControl_ShowRangeValues (Handle handle);

    /** From 0 to 127, all of it chosen. It reports through the range codes of ModuleNotifications. */
    virtual Handle ModuleRangeControl_CreateRangeControlGUIObject (ModuleRangeControl* object);

    /** Lines the values up with the keys as they are drawn now: the minimum with the lowest key, and so on. */
    virtual void ModuleRangeControl_BuildSnapMapFromKeyboard (int rangeHandle, int keyboardHandle);

    virtual void ModuleRangeControl_SetHandleVerticalOffset (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetShowLeftHandle (Handle handle, bool show);
    virtual void ModuleRangeControl_SetShowRightHandle (Handle handle, bool show);

    /** One of RangeLabelPlacement, for the labels of the start and the end. */
    virtual void ModuleRangeControl_SetRangeValueJustification (Handle handle, int placement);
    virtual void ModuleRangeControl_SetRangeValueFont (Handle handle, int size, bool bold, bool italic,
                                                       const char* typeface);
    virtual void ModuleRangeControl_SetRangeValueColor (Handle handle, int red, int green, int blue, int alpha);
    virtual void ModuleRangeControl_SetRangeLabelPadding (Handle handle, int pixels);
    virtual void ModuleRangeControl_GetRangeValueColor (Handle handle, int& red, int& green, int& blue, int& alpha);
    virtual void ModuleRangeControl_GetRangeValueFont (Handle handle, int& size, bool& bold, bool& italic,
                                                       char* typeface, int length);
    virtual int ModuleRangeControl_GetHandleVerticalOffset (Handle handle);
    virtual bool ModuleRangeControl_HasLeftHandle (Handle handle);
    virtual bool ModuleRangeControl_HasRightHandle (Handle handle);
    virtual int ModuleRangeControl_GetRangeValueJustification (Handle handle);
    virtual int ModuleRangeControl_GetRangeLabelPadding (Handle handle);
    virtual void ModuleRangeControl_SetDrawRangeLighterOnMouseOver (Handle handle, bool on);
    virtual void ModuleRangeControl_AllowDragByClickingOnRangeBar (Handle handle, bool allow);
    virtual void ModuleRangeControl_SetExtraRightRangeMargin (Handle handle, int pixels);
    virtual void ModuleRangeControl_SetTrackPadding (Handle handle, int pixels);
    virtual int ModuleRangeControl_GetTrackPadding (Handle handle);

    /** A TRangeMouseSpot. */
    virtual int ModuleRangeControl_GetCurrentMouseLocation (Handle handle);

    //==================================================================================================================
    // Effects sections, continued (423)

    /** Exchanges the effects, slots, edited marks and preset names of two chains. */
    virtual void ModuleFxContainer_SwapEffectChains (ModuleEffectsContainer* section, int a, int b);

    //==================================================================================================================
    // The host's own business

    PSHost (const PSHost&) = delete;
    PSHost& operator= (const PSHost&) = delete;

private:
    template <typename Control>
    ControlUse<Control> Find (Handle handle) const;

    template <typename Control, typename... Arguments>
    Control* Create (ModuleComponent* object, Arguments&&... arguments);

    PSCore& core;
};
