/*
 * Starts the hint's fades through the shared animator and keeps two flags, so a fade already under
 * way is not restarted. Each start first cancels the current animation, and animationChanged
 * clears both flags once the hint stops moving.
 */
#include "editors/FadingHint.h"

namespace zavori
{
void FadingHint::fadeIn()
{
    if (hint == nullptr || fadingIn || hint->isVisible())
        return;
    animator.cancelAnimation(hint, true);
    fadingIn = true;
    fadingOut = false;
    animator.fadeIn(hint, fadeMs);
}

void FadingHint::fadeOut()
{
    if (hint == nullptr || fadingOut || ! hint->isVisible())
        return;
    animator.cancelAnimation(hint, true);
    fadingOut = true;
    fadingIn = false;
    animator.fadeOut(hint, fadeMs);
}

void FadingHint::animationChanged()
{
    if ((fadingIn || fadingOut) && (hint == nullptr || ! animator.isAnimating(hint)))
        fadingIn = fadingOut = false;
}
} // namespace zavori
