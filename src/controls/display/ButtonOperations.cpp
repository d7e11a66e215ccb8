/*
 * Carries a module's button calls to the PSButton behind a handle; a handle that finds no button
 * is ignored. Most display settings go through Show, which stores the value and repaints only when
 * it differs. Overlay images are first looked up by name in the button's panel. Text arrives as
 * Latin-1, except the path of a file drag, which is UTF-8.
 */
#include "controls/display/PSButton.h"
#include "controls/framework/HostOperations.h"
#include "controls/framework/ModuleFont.h"

#include <controls/ModuleButton.h>

namespace
{
// The code is an index into the table, so the table's order must match the values of
// TextJustification. Codes past the end give left, and so do negative ones, which the cast to
// size_t turns into huge numbers.
juce::Justification ToJustification (TextJustification code)
{
    using enum juce::Justification::Flags;
    static constexpr std::array byCode { left,
                                         right,
                                         horizontallyCentred,
                                         top,
                                         bottom,
                                         verticallyCentred,
                                         horizontallyJustified,
                                         centred,
                                         centredLeft,
                                         centredRight,
                                         centredTop,
                                         centredBottom,
                                         topLeft,
                                         topRight,
                                         bottomLeft,
                                         bottomRight };

    return (size_t) code < byCode.size() ? byCode[(size_t) code] : left;
}

// Looks for a resource of type "overlay" first and falls back to "image" when the panel has none
// of that name. The state is cast to ImageState only after CanSetOverlay has accepted it together
// with the ID.
void SetOverlayByName (PSButton& button, const juce::String& name, int state)
{
    auto id = button.GetPanel()->GetRezID (name, "overlay");

    if (id.isNull())
        id = button.GetPanel()->GetRezID (name, "image");

    if (PSButton::CanSetOverlay (id, state))
        button.SetOverlayImage (id, (StateImage::ImageState) state);
}

template <typename Value>
void Show (PSButton& button, Value& member, const Value& value)
{
    // Stores the new value in either case and compares the old one with it, so setting the same
    // value again causes no repaint.
    if (std::exchange (member, value) != value)
        button.repaint();
}
}

Handle PSHost::ModuleButton_CreateButtonGUIObject (ModuleButton* object)
{
    return HandleOf (Create<PSButton> (object));
}

void PSHost::ModuleButton_SetImageOverlay (Handle handle, const char* image)
{
    if (auto button = Find<PSButton> (handle))
        SetOverlayByName (*button, FromLatin1 (image), StateImage::normal);
}

void PSHost::ModuleButton_SetButtonStateImageOverlay (Handle handle, const char* image, int state)
{
    if (auto button = Find<PSButton> (handle))
        SetOverlayByName (*button, FromLatin1 (image), state);
}

void PSHost::ModuleButton_SetAutoRepeat (Handle handle, bool on)
{
    if (auto button = Find<PSButton> (handle))
        button->SetAutoRepeat (on);
}

void PSHost::ModuleButton_ShowOverlay (Handle handle, bool show)
{
    if (auto button = Find<PSButton> (handle))
        Show (*button, button->showOverlay, show);
}

void PSHost::ModuleButton_SetOverlayArea (Handle handle, juce::Rectangle<int> area)
{
    // A width of 0 means no area of its own, stored as an empty optional; the height is not looked
    // at.
    if (auto button = Find<PSButton> (handle))
        Show (*button, button->overlayArea, area.getWidth() != 0 ? std::optional (area) : std::nullopt);
}

void PSHost::ModuleButton_SetOverlayTextFont (Handle handle, const char* typeface, int size, bool bold, bool italic)
{
    if (auto button = Find<PSButton> (handle))
        Show (*button, button->overlayFont, MakeFont (FromLatin1 (typeface), (float) size, bold, italic));
}

void PSHost::ModuleButton_SetOverlayText (Handle handle, const char* text)
{
    if (auto button = Find<PSButton> (handle))
        Show (*button, button->overlayText, FromLatin1 (text));
}

void PSHost::ModuleButton_SetOverlayTextJustification (Handle handle, TextJustification justification)
{
    if (auto button = Find<PSButton> (handle))
        Show (*button, button->overlayJustification, ToJustification (justification));
}

void PSHost::ModuleButton_SetDragMode (Handle handle, bool on)
{
    if (auto button = Find<PSButton> (handle))
        button->SetDragButtonMode (on);
}

void PSHost::ModuleButton_SetOverlayTextColor (Handle handle, juce::Colour colour)
{
    ModuleButton_SetOverlayStateTextColor (handle, colour, StateImage::normal);
}

void PSHost::ModuleButton_SetOverlayStateTextColor (Handle handle, juce::Colour colour, int state)
{
    // The cast to size_t lets one comparison reject negative states as well as those past the end
    // of the array.
    if (auto button = Find<PSButton> (handle); button && (size_t) state < button->overlayTextColours.size())
        Show (*button, button->overlayTextColours[(size_t) state], colour);
}

// Needs a handle that finds a button, though the button itself takes no part in the drag. The last
// argument, false, tells the drop target that it may not move the file away. The result is false
// when no drag was started.
bool PSHost::ModuleButton_StartFileDrag (Handle handle, const char* path)
{
    // The framework takes the drag from the mouse, and asserts when there is none.
    return Find<PSButton> (handle) && juce::Desktop::getInstance().getNumDraggingMouseSources() > 0
           && juce::DragAndDropContainer::performExternalDragDropOfFiles (juce::StringArray (FromUtf8 (path)), false);
}
