#pragma once

#include "ModuleTypes.h"

/** How MPE moves a control. The host writes it before OnMPEMappingChanged; the module applies it. */
struct ModuleMPEMapping
{
    double min = 0.0; ///< The bounds of an absolute mapping, 0 to 1.
    double max = 1.0;
    double amount = 1.0;        ///< The depth of a relative mapping, -1 to 1.
    float curve = 0.0f;         ///< -1 to 1; 0 is linear.
    std::int32_t dimension = 0; ///< 0 pitch, 1 timbre, 2 pressure.
    std::int32_t polarity = 0;  ///< 0 unipolar, 1 bipolar.
    std::int32_t isAbsolute = 0;
};

/** The module's side of one control. The module owns it, and keeps it until the control is freed or it shuts down.

    Both the order of the virtual operations (slots 0 to 51) and the places of the fields are the binary interface.
    Families add operations and fields after these. Calls come on the message thread unless they say otherwise.
*/
class ModuleComponent
{
public:
    virtual ~ModuleComponent() = default;

    /** 2: at creation, and again if undo gives the control back an earlier handle. */
    virtual void SetHandle (Handle newHandle) { handle = newHandle; }
    virtual Handle GetHandle() { return handle; }
    virtual void Reserved4() {}
    virtual void Reserved5() {}

    /** 6: Latin-1, or null. */
    virtual const char* GetTooltip() { return nullptr; }

    /** 7 */
    virtual double GetValue() { return 0.0; }
    virtual void Reserved8() {}

    /** 9: the user, a preset, undo or a controller changed the value. Knobs and sliders call on the audio thread too.
     */
    virtual void OnValueChanged (int /* always 0 */, bool /* moduleFlag */, bool /* firstChangeOfGesture */,
                                 double /* value */)
    {
    }

    /** 10: the user typed a value (UTF-8), read as the number. Answers the value that the control should take. */
    virtual double OnValueTyped (double number, const char* /* text */) { return number; }

    /** 11: the module's entries at the top of the control's menu, asked from 0 until it answers null. */
    virtual const char* GetMenuItem (int /* index */) { return nullptr; }
    virtual void OnMenuItemChosen (int /* index */) {}

    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}

    /** 36 to 42: only after ModuleComponent_SetWantsMouseNotifications. In the control's pixels, with ModuleModifiers.
     */
    virtual void OnMouseMove (int /* x */, int /* y */, int /* modifiers */) {}
    virtual void OnMouseExit (int /* modifiers */) {}
    virtual void OnLeftDown (int /* x */, int /* y */, int /* modifiers */) {}
    virtual void OnLeftUp (int /* x */, int /* y */, int /* modifiers */) {}
    virtual void OnPopupDown (int /* x */, int /* y */, int /* modifiers */) {}
    virtual void OnPopupUp (int /* x */, int /* y */, int /* modifiers */) {}
    virtual void OnDoubleClick (int /* x */, int /* y */, int /* modifiers */) {}

    virtual void Reserved43() {}
    virtual void Reserved44() {}
    virtual void Reserved45() {}
    virtual void Reserved46() {}

    /** 47: 1 when an MPE mapping was stored in mpe, 0 when it was removed. */
    virtual void OnMPEMappingChanged (int /* isMapped */) {}
    virtual void Reserved48() {}

    /** 49: what MPE does to the control now: 0 to 1, or -1 to 1 for a bipolar mapping. */
    virtual double GetMPEValue() { return 0.0; }
    virtual void Reserved50() {}

    /** 51: one of ModuleEvents. */
    virtual void OnEvent (int /* code */, int, int, int, void*, double) {}

    /** Latin-1, and read at creation. The name is the control's key in presets and mappings, so it must be unique. */
    char name[512] {};
    char displayName[512] {};

    Handle handle = 0;
    char reserved1040[184] {};

    /** x, y, width and height in the parent. The host writes them for lines. */
    std::int32_t bounds[4] {};
    char reserved1240[24] {};

    /** For poly cables. */
    struct ModuleVoices* voices = nullptr;

    ModuleMPEMapping mpe;
    char reserved1312[130] {};

    /** 1 when the control may take an MPE mapping. */
    std::uint8_t isMPECapable = 0;
    char reserved1443[85] {};
};

/** Holds a field of a control object to its byte position. */
#define NBVEX_FIELD_AT(Class, field, position)                                                                         \
    _Pragma ("GCC diagnostic push") _Pragma ("GCC diagnostic ignored \"-Winvalid-offsetof\"") static_assert (          \
        offsetof (Class, field) == (position));                                                                        \
    _Pragma ("GCC diagnostic pop") static_assert (true)

NBVEX_FIELD_AT (ModuleComponent, name, 8);
NBVEX_FIELD_AT (ModuleComponent, displayName, 520);
NBVEX_FIELD_AT (ModuleComponent, bounds, 1224);
NBVEX_FIELD_AT (ModuleComponent, voices, 0x4f0);
NBVEX_FIELD_AT (ModuleComponent, isMPECapable, 1442);
static_assert (sizeof (ModuleComponent) == 1528);

/** The codes of ModuleComponent::OnEvent. */
namespace ModuleEvents
{
inline constexpr int soundStarted = 11;
inline constexpr int soundStopped = 12;
inline constexpr int dragButtonPressed = 13;
inline constexpr int dragButtonEntered = 14;
inline constexpr int dragButtonLeft = 15;
inline constexpr int dragButtonReleased = 16;
inline constexpr int labelTextChanged = 17;
inline constexpr int scrolled = 18;
}
