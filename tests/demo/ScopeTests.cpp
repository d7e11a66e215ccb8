#include "InstanceTest.h"
#include "Waiting.h"

#include "app/PSContainer.h"
#include "controls/display/PSLabel.h"
#include "controls/values/PSScrollbar.h"

TEST_F (InstanceTest, TheDemoScopeShowsAsManyMillisecondsAsItsNumberSaysFromItsFirstTickAndAfterEachEdit)
{
    StartDemo();
    auto& module = *core().GetStartedModule();
    PSLabel* number = nullptr;
    PSScrollbar* lookBack = nullptr;

    for (auto* control : panel().getChildren())
    {
        if (auto* label = dynamic_cast<PSLabel*> (control); label != nullptr && label->getText() == "20")
            number = label;
        else if (auto* bar = dynamic_cast<PSScrollbar*> (control);
                 bar != nullptr && bar->GetDisplayName() == "Look Back")
            lookBack = bar;
    }

    ASSERT_NE (number, nullptr);
    ASSERT_NE (lookBack, nullptr);

    // The bar's thumb is as long as the trace, which the tick fits to the number.
    const auto thumbAfterATick = [&]
    {
        module.OnTimer (0);
        DeliverMessages();
        return lookBack->getCurrentRangeSize();
    };

    EXPECT_EQ (thumbAfterATick(), 20.0);

    for (const auto* typed : { "5", "40", "1" })
    {
        // As an edit or the mouse wheel leaves it, telling the label's listeners.
        number->setText (typed, juce::sendNotificationSync);
        EXPECT_EQ (thumbAfterATick(), juce::String (typed).getDoubleValue()) << typed;
    }
}
