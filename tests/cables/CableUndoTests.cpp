/*
 * Checks that undo and redo of cable changes reproduce what was there: the jack counts, the jacks
 * that each cable joins, and its colour. A multi-jack of outputs and one of inputs grow and shrink
 * as cables come and go. The longest test keeps a text of the state after each step and compares
 * against it on the way back and forward again. Deletions and colour changes are recorded after a
 * BeginStep, so that each undo takes back one action.
 */
#include "CableFixture.h"

#include "cables/CableUndo.h"

namespace
{
class CableUndoTest : public CableTest
{
protected:
    void SetUp() override
    {
        CableTest::SetUp();
        outputs = &AddMultiJack ("Outputs", JackType::standardOutput, { 100, 100 });
        inputs = &AddMultiJack ("Inputs", JackType::standardInput, { 400, 300 });
    }

    /** Every jack count, each cable's ends by their places, and its colour. */
    std::string State()
    {
        std::ostringstream text;
        text << outputs->GetNumJacks() << " " << inputs->GetNumJacks() << ":";
        std::vector<std::string> cables;

        for (const auto& cable : manager().GetCables())
        {
            auto* jack1 = cable->getJack1();
            auto* jack2 = cable->getJack2();
            // Jack 1 is looked up among the outputs and jack 2 among the inputs, which fits
            // because the tests connect them in that order. A missing end shows as -9, which is no
            // jack's place.
            cables.push_back (std::to_string (jack1 != nullptr ? outputs->IndexOf (*jack1) : -9) + "-"
                              + std::to_string (jack2 != nullptr ? inputs->IndexOf (*jack2) : -9) + " "
                              + cable->baseColour.toString().toStdString());
        }

        // An undone deletion may put its cable at another position in the manager's list. Sorting
        // keeps that order out of the comparison.
        std::sort (cables.begin(), cables.end());

        for (const auto& cable : cables)
            text << " " << cable;

        return text.str();
    }

    /** Every registered jack can be found by its handle. */
    void ExpectJacksFound()
    {
        // Compares the component found by handle with the jack itself, so a handle that leads
        // nowhere or to another jack fails.
        for (auto* multiJack : { outputs, inputs })
            for (int i = 0; i < multiJack->GetNumJacks(); ++i)
                EXPECT_EQ (panel().GetPSComponent (multiJack->GetJack (i)->GetID()).get(), multiJack->GetJack (i));
    }

    PSMultiJack* outputs = nullptr;
    PSMultiJack* inputs = nullptr;
};
}

TEST_F (CableUndoTest, EightCablesGrowAMultiJackToNineJacksAndUndoShrinksItBack)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);

    EXPECT_EQ (inputs->GetNumJacks(), 9);
    EXPECT_EQ (inputs->CountJacksWithCables(), 8);

    // Each jack that went away is given back, with its handle, at its place; and one spare stays.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (history().undo());

    // One spare would do with no cable left, but the multi-jack goes back to the six jacks it
    // began with and no lower.
    EXPECT_EQ (inputs->GetNumJacks(), 6);
    EXPECT_EQ (NumCables(), 0);

    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (history().redo());

    EXPECT_EQ (inputs->GetNumJacks(), 9);
    EXPECT_EQ (NumCables(), 8);
    ExpectJacksFound();
}

TEST_F (CableUndoTest, UndoAndRedoOfARandomSequenceReproduceEveryCountPlaceAndColour)
{
    // The fixed seed repeats the same 120 steps on each run, so a failure can be reproduced.
    juce::Random random (1234);
    std::vector<std::string> states { State() };

    for (int step = 0; step < 120; ++step)
    {
        const int choice = random.nextInt (10);
        const auto& cables = manager().GetCables();

        // Half of the choices add a cable, three in ten delete one and two in ten recolour one.
        // With no cables there is nothing to pick from, so a cable is added whatever the choice.
        if (choice < 5 || cables.empty())
        {
            ASSERT_NE (ConnectNext (*outputs, *inputs), nullptr);
        }
        else if (choice < 8)
        {
            history().BeginStep ("Disconnect Cable");
            manager().DeleteCable (cables[(size_t) random.nextInt ((int) cables.size())]->GetID(), true);
        }
        else
        {
            history().BeginStep ("Set Cable Color");
            auto& cable = *cables[(size_t) random.nextInt ((int) cables.size())];
            // The OR fills the alpha byte, which makes the random colour opaque.
            manager().Record (
                std::make_unique<CableUndo> (core(), cable, juce::Colour (random.nextInt() | 0xff000000)));
        }

        states.push_back (State());
    }

    // The last text is the present state and is skipped: of the 121 texts, the first undo must
    // give number 119, counted from 0, and the last one number 0.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state)
    {
        ASSERT_TRUE (history().undo());
        ASSERT_EQ (State(), *state);
    }

    EXPECT_FALSE (history().canUndo());

    for (auto state = states.begin() + 1; state != states.end(); ++state)
    {
        ASSERT_TRUE (history().redo());
        ASSERT_EQ (State(), *state);
    }

    ExpectJacksFound();
}

TEST_F (CableUndoTest, AColourChangeAppliesAtOnceAndUndoesToTheOldColour)
{
    auto* cable = Connect (*outputs->GetJack (0), *inputs->GetJack (0));
    ASSERT_NE (cable, nullptr);
    const auto old = cable->baseColour;

    history().BeginStep ("Set Cable Color");
    // Record carries the change out as well as storing it, as no other call turns the cable red.
    manager().Record (std::make_unique<CableUndo> (core(), *cable, juce::Colours::red));
    EXPECT_EQ (cable->baseColour, juce::Colours::red);

    ASSERT_TRUE (history().undo());
    EXPECT_EQ (manager().GetCables().front()->baseColour, old);
    ASSERT_TRUE (history().redo());
    EXPECT_EQ (manager().GetCables().front()->baseColour, juce::Colours::red);
}

TEST_F (CableUndoTest, AMultiJackThatIsGoneMakesUndoDoNothing)
{
    ASSERT_NE (Connect (*outputs->GetJack (0), *inputs->GetJack (0)), nullptr);
    history().BeginStep ("Disconnect Cable");
    manager().DeleteCable (manager().GetCables().front()->GetID(), true);

    // The recorded step now refers to a multi-jack that no longer exists. undo() still returns
    // true, since there was a step to take, but no cable comes back.
    host().ModuleComponent_FreeComponent (inputs->GetID());
    inputs = nullptr;
    EXPECT_TRUE (history().undo());
    EXPECT_EQ (NumCables(), 0);
}
