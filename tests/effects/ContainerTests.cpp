/*
 * Exercises layered component containers through host calls: which members a layer shows, how it
 * places and skins them, which controls it lists as automatable, and what it refuses. SetUp makes
 * one container, pages, with the layers One and Two, and the tests put knobs into it with AddTo.
 * Requests go in by handle through host(), and results are read from the JUCE component behind a
 * knob. Layer names have to exist before a member can be told to appear in them, so the layers are
 * added before a test body runs.
 */
#include "InstanceTest.h"

#include "effects/PSComponentContainer.h"

namespace
{
class Containers : public InstanceTest
{
protected:
    void SetUp() override
    {
        // A plain red image makes the skin recognisable from a single pixel of whatever control
        // wears it.
        packer.AddResource ("image", "red", Png (60, 60, juce::Colours::red));
        packer.AddSkin ("knob", "red", R"(<skin><knobBack><normal image="red"/></knobBack></skin>)");
        Start();

        pages = AddContainer();
        host().ModuleComponentContainer_AddLayer (pages, "One");
        host().ModuleComponentContainer_AddLayer (pages, "Two");
    }

    Handle AddContainer()
    {
        const auto handle = host().ModuleComponentContainer_CreateComponentContainerGUIObject (
            &NewObject<ModuleComponentContainer> ("Pages"));
        Place (handle, { 0, 0, 400, 300 });
        return handle;
    }

    // The layer name is also the text given to AddKnob, so two knobs put into One are told apart
    // by reference, not by name.
    ModuleKnob& AddTo (const char* layer)
    {
        auto& knob = AddKnob (layer);
        host().ModuleComponentContainer_AddComponentToLayer (pages, knob.handle, layer);
        return knob;
    }

    void ShowLayer (const char* layer) { host().ModuleComponentContainer_ShowLayer (pages, layer); }
    // isShowing also asks the parents, so a visible knob inside a hidden container counts as not
    // shown.
    bool Shows (const ModuleComponent& object) { return ControlOf (object).isShowing(); }

    Handle pages = 0;
};
}

TEST_F (Containers, ALayerShowsPlacesAndReskinsItsMembersAndHidesTheRest)
{
    auto& first = AddTo ("One");
    auto& both = AddTo ("One");
    auto& hidden = AddTo ("Two");
    const auto position = ControlOf (both).getPosition();

    // The layer is found although its name is in lower case. One unset coordinate is enough to
    // keep the old position, so x = 10 has no effect while the size becomes 30 by 40.
    host().ModuleComponentContainer_AddComponentToLayerEx (pages, both.handle, "two", 10,
                                                           ModuleComponentContainer::unset, 30, 40);
    host().ModuleComponent_SetHasSeparateSkinsForEachParentContainerLayer (both.handle, true);
    host().ModuleComponent_SetSkinForParentContainerLayer (both.handle, "Two", "red");
    // Belonging to the layer on show is not enough: a member that was itself made invisible stays
    // hidden.
    host().ModuleComponent_SetVisible (hidden.handle, false);
    ShowLayer ("Two");

    EXPECT_FALSE (Shows (first));
    EXPECT_FALSE (Shows (hidden));
    EXPECT_TRUE (Shows (both));
    EXPECT_EQ (ControlOf (both).getBounds(), juce::Rectangle (30, 40).withPosition (position));
    // The point 15, 20 is the middle of the 30 by 40 control.
    EXPECT_EQ (PixelOf (ControlOf (both), 15, 20), juce::Colours::red);

    // An unknown name leaves the current layer in place instead of hiding its members.
    ShowLayer ("No such layer");
    EXPECT_TRUE (Shows (both));

    host().ModuleComponentContainer_RemoveComponentFromLayer (pages, both.handle, "One");
    ShowLayer ("ONE");
    EXPECT_TRUE (Shows (first));
    EXPECT_FALSE (Shows (both));
}

TEST_F (Containers, OfAWorkersRequestsOnlyTheLastShowsAndAFreedMemberDoesNoHarm)
{
    auto& first = AddTo ("One");
    auto& second = AddTo ("Two");
    auto& freed = AddTo ("Two");
    // In One this knob would become 10 wide. The width of 60 checked at the end therefore shows
    // that the earlier request was not laid out on the way to Two.
    host().ModuleComponentContainer_AddComponentToLayerEx (pages, second.handle, "One", 200, 200, 10, 10);

    OnOtherThread (
        [&]
        {
            ShowLayer ("One");
            ShowLayer ("Two");
        });

    host().ModuleComponent_FreeComponent (freed.handle);
    ASSERT_TRUE (WaitUntil ([&] { return ! Shows (first); }));
    EXPECT_TRUE (Shows (second));
    EXPECT_EQ (ControlOf (second).getWidth(), 60);
}

TEST_F (Containers, AutomatableControlsAreListedChildrenFirstAndNothingContainsItself)
{
    const auto inner = AddContainer();
    auto& nested = AddKnob ("Nested");
    EXPECT_TRUE (host().ModuleComponentContainer_AddChildComponent (pages, inner));
    EXPECT_TRUE (host().ModuleComponentContainer_AddChildComponent (inner, nested.handle));
    // Added after inner, yet expected ahead of nested: a container's own controls come before
    // those of the containers inside it.
    auto& direct = AddTo ("One");
    // Two knobs that must be missing from the list: one cannot be MIDI learned, the other has left
    // the container.
    host().ModuleComponent_SetCanBeMidiLearned (AddTo ("One").handle, false);
    host().ModuleContainer_RemoveComponentFromContainer (pages, AddTo ("One").handle);

    // pages already holds inner, so taking pages in would close a loop of parents.
    EXPECT_FALSE (host().ModuleComponentContainer_AddChildComponent (inner, pages));
    EXPECT_FALSE (host().ModuleComponentContainer_AddChildComponent (direct.handle, inner));

    // Starts at a value no list can have, so a call that left it alone would be noticed.
    int count = -1;
    auto** list = host().ModuleContainer_GetAllAutomatableControls (pages, count);
    EXPECT_THAT (std::vector (list, list + count), ElementsAre (&direct, &nested));

    // A handle that names nothing frees nothing; the module gives the list back properly afterwards.
    host().ModuleContainer_DeleteListOfAutomatableControls (0, list);
    host().ModuleContainer_DeleteListOfAutomatableControls (pages, list);

    EXPECT_EQ (host().ModuleContainer_GetAllAutomatableControls (direct.handle, count), nullptr);
    EXPECT_EQ (count, 0);
}

TEST_F (Containers, ContainerOperationsOnAnotherKindOfControlAreIgnored)
{
    auto& member = AddTo ("One");
    auto& knob = AddKnob ("Not a container");
    const auto bounds = ControlOf (knob).getBounds();
    const auto other = knob.handle;
    int count = -1;

    host().ModuleComponentContainer_AddLayer (other, "One");
    host().ModuleComponentContainer_RemoveLayer (other, "One");
    host().ModuleComponentContainer_ShowLayer (other, "One");
    host().ModuleComponentContainer_AddComponentToLayer (other, member.handle, "One");
    host().ModuleComponentContainer_AddComponentToLayerEx (other, member.handle, "One", 0, 0, 10, 10);
    host().ModuleComponentContainer_RemoveComponentFromLayer (other, member.handle, "One");
    EXPECT_FALSE (host().ModuleComponentContainer_AddChildComponent (other, member.handle));
    EXPECT_FALSE (host().ModuleComponentContainer_RemoveChildComponent (other, member.handle));
    host().ModuleContainer_RemoveComponentFromContainer (other, member.handle);
    host().ModuleComponentContainer_ShowAllChildren (other);
    EXPECT_EQ (host().ModuleContainer_GetAllAutomatableControls (other, count), nullptr);
    EXPECT_EQ (count, 0);

    EXPECT_TRUE (Shows (knob));
    EXPECT_EQ (ControlOf (knob).getBounds(), bounds);
    // Going to Two and back has pages handle its layers again, which shows that the calls on the
    // knob took nothing out of One.
    ShowLayer ("Two");
    ShowLayer ("One");
    EXPECT_TRUE (Shows (member));
    EXPECT_EQ (ControlOf (member).getParentComponent(), panel().GetPSComponent (pages)->GetComponent());
}
