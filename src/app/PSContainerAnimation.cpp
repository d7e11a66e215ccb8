/*
 * Shows the animation while the panel has no module, and starts or stops its rotation as login
 * messages arrive.
 */
#include "app/PSContainer.h"

#include "gui/widgets/EightiesAnimation.h"
#include "online/StoreMessages.h"

namespace
{
void Run (EightiesAnimation& animation)
{
    // Init is tried again on each call until it succeeds once; the timer starts only after that.
    animation.bLoaded = animation.bLoaded || animation.Init();

    if (animation.bLoaded)
        animation.startTimer (EightiesAnimation::timerId, EightiesAnimation::timerInterval);
}
}

void PSContainer::ShowAnimation()
{
    // A failed load calls this again, and an animation that is still there from before is kept.
    if (animation != nullptr)
        return;

    animation = std::make_unique<EightiesAnimation>();
    animation->setBounds (getLocalBounds());
    animation->bFading = true;
    addAndMakeVisible (*animation);
    Run (*animation);
}

void PSContainer::AnimateLogin (const juce::String& message)
{
    // Login messages also arrive while a module is loaded, when there is no animation.
    if (animation == nullptr)
        return;

    if (message == MSG_LOGGING_IN || message == MSG_CHECKING_LOGIN)
    {
        animation->bRotating = true;
        Run (*animation);
    }
    else if (message == MSG_RESULT_LOGIN_FAILED)
    {
        animation->bRotating = false;
    }
}
