/*
 * Checks multi-jacks in their open form, where the jacks spread over a circle: which slot each one
 * takes, how big the circle is, and how it adapts when jacks come or go. The preference for
 * animations is off, so most tests read the bounds and places straight after AnimateToPlatter.
 * Places are read back as slot numbers, worked out from the multi-jack's present size. One test is
 * about names only.
 */
#include "CableFixture.h"

namespace
{
class MultiJacks : public CableTest
{
protected:
    void SetUp() override
    {
        CableTest::SetUp();
        prefs().cableSettings.doJackPlatterAnimations = false;
    }

    /** Where a jack sits on an open platter's circle: 0 at the right, then clockwise on screen; -1 off the circle. */
    static int SlotOf (const PSMultiJack& multiJack, const PSJack& jack)
    {
        const int count = multiJack.GetNumJacks();
        const int jackWidth = jack.getWidth();
        // Jacks are compared by their top left corners, so the middle and the radius are both half
        // a jack smaller. A 72 pixel platter with 24 pixel jacks has a radius of 24 around (24,
        // 24), which puts slot 0 at (48, 24).
        const double radius = multiJack.getWidth() / 2 - jackWidth / 2;
        const juce::Point<double> middle (multiJack.getWidth() / 2 - jackWidth / 2,
                                          multiJack.getHeight() / 2 - jackWidth / 2);

        for (int slot = 0; slot < count; ++slot)
        {
            // As y grows downwards, a growing angle runs clockwise: of six slots, slot 1 is to the
            // lower right and slot 2 to the lower left.
            const double angle = juce::MathConstants<double>::twoPi * slot / count;
            const auto place = middle + juce::Point (std::cos (angle), std::sin (angle)) * radius;

            // Leaves room for rounding to whole pixels, and is far less than the distance between
            // two slots.
            if (place.getDistanceFrom (jack.getPosition().toDouble()) < 2.0)
                return slot;
        }

        return -1;
    }
};
}

TEST_F (MultiJacks, AnOpenPlatterTurnsEachJackTowardsTheFarEndOfItsCable)
{
    // Seen from the centre of the open platter, (412, 312), in degrees clockwise from straight up.
    auto& outputs = AddMultiJack ("Outputs", JackType::standardOutput, { 400, 300 });
    // Places are top left corners, 12 pixels from a jack's centre. This centre is (605, 260),
    // which is 193 to the right of the platter's and 52 above it.
    auto& far = AddJack ("Far", JackType::standardInput, { 593, 248 });              // 75, 200 pixels away
    auto& near = AddJack ("Near", JackType::standardInput, { 458, 316 });            // 105, 60 pixels away
    auto& above = AddJack ("Above", JackType::standardInput, { 417, 101 });          // 5
    auto& belowLeft = AddJack ("Below left", JackType::standardInput, { 294, 406 }); // 225

    for (const auto& [index, to] :
         std::vector<std::pair<int, PSJack*>> { { 0, &far }, { 1, &near }, { 3, &above }, { 4, &belowLeft } })
        ASSERT_NE (Connect (*outputs.GetJack (index), *to), nullptr);

    outputs.AnimateToPlatter (false);

    // Measured from straight up, slots 0 to 5 face 90, 150, 210, 270, 330 and 30 degrees. Far and
    // Near are each 15 degrees from slot 0, so distance decides. Above, at 5, is at least 25 from
    // any slot and waits for the last round, where it comes before Far, at 75.
    const struct
    {
        int jack, slot;
        const char* why;
    } expected[] = {
        { 1, 0, "the far and the near end both lie to the right: the nearer one takes that slot" },
        { 4, 2, "below left" },
        { 2, 1, "an empty jack takes a slot that no cable points at" },
        { 5, 3, "the next empty jack, the next such slot" },
        { 3, 4, "cables that no slot is turned to come last, by their angle" },
        { 0, 5, "the far end, which lost its slot, comes after the cable pointing up" },
    };

    for (const auto& row : expected)
        EXPECT_EQ (SlotOf (outputs, *outputs.GetJack (row.jack)), row.slot) << "jack " << row.jack << ": " << row.why;
}

TEST_F (MultiJacks, ACableToAnotherOpenPlatterPointsAtWhereThatPlatterBegins)
{
    auto& outputs = AddMultiJack ("Outputs", JackType::standardOutput, { 400, 300 });
    auto& inputs = AddMultiJack ("Inputs", JackType::standardInput, { 380, 372 });
    ASSERT_NE (ConnectNext (outputs, inputs), nullptr);

    // Open, the inputs begin below left of the outputs, while their plugged jack has turned to sit just below them.
    inputs.AnimateToPlatter (false);
    // Makes sure that the platter has really opened, so that the jack's own place differs from the
    // corner where the platter begins.
    ASSERT_NE (inputs.GetJack (0)->getPosition(), juce::Point<int>());
    outputs.AnimateToPlatter (false);

    // Slot 2 faces 210 degrees from straight up, towards the lower left.
    EXPECT_EQ (SlotOf (outputs, *outputs.GetJack (0)), 2);
}

TEST_F (MultiJacks, NamingAMultiJackNamesEveryJackInIt)
{
    auto& outputs = AddMultiJack ("Outputs", JackType::standardOutput, { 100, 100 });
    ASSERT_NE (outputs.GetJack (0)->GetName(), "Outputs");

    // Called through the base class, as by code that knows only a PSComponent. The jacks are
    // renamed only if this reaches the multi-jack's own version.
    static_cast<PSComponent&> (outputs).SetName ("Sends");

    EXPECT_EQ (outputs.GetName(), "Sends");

    for (int i = 0; i < outputs.GetNumJacks(); ++i)
        EXPECT_EQ (outputs.GetJack (i)->GetName(), "Sends");
}

TEST_F (MultiJacks, APlatterOpenedAgainKeepsItsSize)
{
    auto& outputs = AddMultiJack ("Outputs", JackType::standardOutput, { 300, 200 });
    outputs.AnimateToPlatter (false);
    const auto open = outputs.getBounds();
    // The platter grows around its centre: 24 pixels at (300, 200) are centred on (312, 212), and
    // half of 72 less gives (276, 176).
    ASSERT_EQ (open, juce::Rectangle (276, 176, 72, 72));

    // As a quick-connect that the module cannot give a jack for opens it.
    outputs.AnimateToPlatter (false);

    EXPECT_EQ (outputs.getBounds(), open);
}

TEST_F (MultiJacks, AJackThatComesOrGoesOnAnOpenPlatterTakesItsPlaceOnTheCircle)
{
    auto& outputs = AddMultiJack ("Outputs", JackType::standardOutput, { 100, 100 });
    auto& inputs = AddMultiJack ("Inputs", JackType::standardInput, { 400, 300 });
    inputs.AnimateToPlatter (false);
    ASSERT_EQ (inputs.getWidth(), 72);
    MoveTo (inputs); // which keeps it open

    // A failed ASSERT in here ends only the lambda, and the test itself goes on.
    const auto expectEveryJackOnTheCircle = [&inputs] (int numJacks, int width)
    {
        ASSERT_TRUE (WaitUntil ([&] { return ! inputs.isAnimating; }));
        ASSERT_EQ (inputs.GetNumJacks(), numJacks);
        EXPECT_EQ (inputs.getWidth(), width);

        for (int i = 0; i < numJacks; ++i)
        {
            EXPECT_NE (SlotOf (inputs, *inputs.GetJack (i)), -1) << "jack " << i << " of " << numJacks;
            EXPECT_TRUE (inputs.GetJack (i)->isVisible()) << "jack " << i << " of " << numJacks;
        }
    };

    // The spares that the module adds while the platter is open, the last of them on a wider circle.
    for (int i = 0; i < 9; ++i)
        ASSERT_NE (ConnectNext (outputs, inputs), nullptr);

    // Nine cables and a spare make ten jacks. Six fit a width of 72, ten need 114, and the nine
    // left after the deletion need 102.
    expectEveryJackOnTheCircle (10, 114);

    history().BeginStep ("Disconnect Cable");
    // Jack 4 is in the middle of the list, so the jacks after it have to move up and close the
    // gap.
    manager().DeleteCable (inputs.GetJack (4)->cableID, true);
    expectEveryJackOnTheCircle (9, 102);
}
