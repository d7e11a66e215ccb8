#include "InstanceTest.h"

#include "gui/SafeDialogManager.h"

namespace
{
class Dialogs : public InstanceTest, public SafeDialogListener
{
protected:
    void SetUp() override
    {
        Start();
        box = std::make_unique<SafeMsgDialog> (this, &gui());
        content.setSize (200, 100);
    }

    void TearDown() override
    {
        box.reset();
        InstanceTest::TearDown();
    }

    bool OnSafeMsgButtonClicked (const juce::String& id, int code, const juce::var& data) override
    {
        answers.push_back ((id + " " + juce::String (code) + data.toString() + box->GetTextResult()).toStdString());

        if (id == "first")
            box->showMessageBox ("follow-up", SafeMsgDialog::noIcon, "", "");

        return true;
    }

    bool OnDialogClose (const juce::String& id) override
    {
        answers.push_back ((id + " closed").toStdString());
        return mayClose;
    }

    juce::Rectangle<int> GetMinSize() override { return { 150, 80 }; }
    void OnDialogUserResize (juce::Rectangle<int> area) override
    {
        content.setSize (area.getWidth(), area.getHeight());
    }

    std::unique_ptr<SafeMsgDialog> box;
    juce::Component content;
    std::vector<std::string> answers;
    bool mayClose = true;
};
}

TEST_F (Dialogs, RealKeysAnswerAQuestionAndReturnTakesTheSafeChoice)
{
    for (const auto* key : { "y", "n", "c", "Return", "Escape" })
    {
        box->showYesNoCancelBox ("q", SafeMsgDialog::questionIcon, "Title", "?", {}, {}, {}, "!");
        DeliverMessages();
        EXPECT_EQ (FindWidget<juce::TextButton> (*box)->getX(), 10) << "a short question leaves room for every button";
        PressKey (key);
        EXPECT_FALSE (box->IsOpen()) << key;
    }

    EXPECT_THAT (answers, ElementsAre ("q 3!", "q 2!", "q 0!", "q 0!", "q closed"));
}

TEST_F (Dialogs, ATextBoxKeepsItsFieldAndABoxItsOptionToItself)
{
    box->showGetTextBox ("name", SafeMsgDialog::noIcon, "Title", "Name?", "9", {}, {}, 3, "0123456789");
    DeliverMessages();
    Type ("1a234");
    PressKey ("Return");
    EXPECT_THAT (answers, ElementsAre ("name 1123"));

    box->OfferOptionInNextBox ("Never Again");
    box->showMessageBox ("warning", SafeMsgDialog::warningIcon, "Title", "Text");
    EXPECT_EQ (FindWidget<juce::TextEditor> (*box), nullptr);
    ASSERT_TRUE (ClickButton (*box, "Never Again") && ClickButton (*box, "OK"));
    EXPECT_TRUE (box->IsOptionTicked());

    box->showMessageBox ("plain", SafeMsgDialog::noIcon, "Title", "Text");
    EXPECT_EQ (FindWidget<juce::ToggleButton> (*box), nullptr);
}

TEST_F (Dialogs, ABoxShownFromAnAnswerStaysOpenAndItsOwnerCanRefuseAClose)
{
    box->showMessageBox ("first", SafeMsgDialog::noIcon, "", "");
    ASSERT_TRUE (ClickButton (*box, "OK"));
    mayClose = false;
    PressKey ("Escape");

    EXPECT_EQ (box->GetDialogId(), "follow-up");
    EXPECT_THAT (answers, ElementsAre ("first 1", "follow-up closed"));
}

TEST_F (Dialogs, TwoModalBoxesOverAModelessFrameBlockAndUnwindInOrder)
{
    auto& knob = AddKnob ("Behind");
    SafeDialog modeless (false, false, false);
    modeless.ShowAt (&gui(), &content, "Modeless", { 400, 50, 200, 129 }, "modeless");
    box->showYesNoBox ("older", SafeMsgDialog::questionIcon, "Older", "Sure?");
    gui().DoMsgBox ("newer", "Newer", "Sure?", SafeMsgDialog::questionIcon, true);
    DeliverMessages();

    Drag (ControlOf (knob), { 0, -50 });
    EXPECT_THAT (knob.calls.Take(), IsEmpty());
    EXPECT_FALSE (modeless.isVisible());

    PressKey ("y");
    EXPECT_FALSE (gui().msgBox->IsOpen());
    EXPECT_THAT (answers, IsEmpty());

    PressKey ("Return");
    EXPECT_THAT (answers, ElementsAre ("older 2"));
    EXPECT_TRUE (modeless.isShowing());

    Drag (ControlOf (knob), { 0, -50 });
    EXPECT_DOUBLE_EQ (knob.value, 0.2);
}

TEST_F (Dialogs, AFrameIsCentredAtAnyZoomAndIsUnlistedEvenWhenItsContentDiedFirst)
{
    gui().SetZoom (1.5, true);
    {
        SafeDialog frame (true, false, false);
        auto shortLived = std::make_unique<juce::Component>();
        shortLived->setSize (200, 100);
        frame.ShowCentered (&gui(), shortLived.get(), "Title", "id");
        EXPECT_EQ (frame.getBounds().getCentreX(), gui().getWidth() / 2);
    }

    EXPECT_TRUE (SafeDialogManager::get()->modalDialogs.isEmpty());
}

TEST_F (Dialogs, AFrameIsDraggedWithinReachAndResizedWithinItsLimits)
{
    SafeDialog frame (false, true, true);
    frame.listener = this;
    frame.ShowAt (&gui(), &content, "Title", { 100, 100, 1, 1 }, "id");
    EXPECT_EQ (frame.getBounds(), juce::Rectangle (100, 100, 214, 137));

    Drag ({ frame, { 212, 135 } }, { 30, -90 });
    EXPECT_EQ (content.getBounds(), juce::Rectangle (7, 30, 230, 80));

    Drag ({ frame, { 2, 60 } }, { 200, 0 });
    EXPECT_EQ (frame.getBounds().getHorizontalRange(), juce::Range (180, 344));

    Drag ({ frame, { 20, 10 } }, { 1000, -140 });
    EXPECT_EQ (frame.getPosition(), juce::Point (gui().getWidth() - 40, 0));
}
