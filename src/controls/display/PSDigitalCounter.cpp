/*
 * Shows a whole number or freely chosen bars in a row of cells, painted from the skin's pictures.
 * The setters store into atomics and go through Show to switch between the two modes, which asks
 * for a repaint when the mode or the content has changed. At paint time the mode decides between
 * PaintNumber and PaintBars; both place cells with GetCell and pick the picture of the leftmost
 * one with ChooseImage. Without an unlit picture in the skin only the background is drawn.
 */
#include "controls/display/PSDigitalCounter.h"

namespace
{
// The index here is also the bit in a cell's mask: mask 9 has bits 0 and 3 and lights the top and
// middle bars. Changing the order changes what existing masks show.
constexpr std::array barSections { "bar-top",         "bar-top-left",     "bar-top-right", "bar-middle",
                                   "bar-bottom-left", "bar-bottom-right", "bar-bottom" };
constexpr size_t minusBar = 3;
constexpr int sideMargin = 2;
constexpr int topMargin = 1;

double LargestWith (int numDigits)
{
    // Three digits give 999. From ten digits on the cap applies, since 9999999999 would not fit
    // the int that holds the value.
    return std::min (std::pow (10.0, numDigits) - 1.0, (double) std::numeric_limits<int>::max());
}
}

// Three cells run from -99 to 999, and a single cell from 0 to 9. At least one cell is kept
// because GetCell divides by the count. The limits and the masks are built from numDigits, which
// must stay declared before them.
PSDigitalCounter::PSDigitalCounter (PSCore* instance, int wantedDigits)
    : WithModuleTooltip (instance), numDigits (std::max (wantedDigits, 1)), minimum (-LargestWith (numDigits - 1)),
      maximum (LargestWith (numDigits)), barMasks ((size_t) numDigits)
{
}

void PSDigitalCounter::OnLoadSkin (SkinObj& loadedSkin)
{
    art.background.Load (loadedSkin, "back");
    art.unlit.Load (loadedSkin, "numoff");
    art.unlitLeading.Load (loadedSkin, "numoffLead");

    for (size_t i = 0; i < art.digits.size(); ++i)
    {
        art.digits[i].Load (loadedSkin, "num" + juce::String (i));
        art.leadingDigits[i].Load (loadedSkin, "numLead" + juce::String (i));
    }

    for (size_t bar = 0; bar < art.bars.size(); ++bar)
        art.bars[bar].Load (loadedSkin, barSections[bar]);
}

void PSDigitalCounter::Show (bool asNumber, bool contentChanged)
{
    // The exchange stands first so that the mode is stored even when contentChanged is already
    // true; the other way round, the short circuit would skip it.
    if (numberMode.exchange (asNumber) != asNumber || contentChanged)
        thread_safe_repaint();
}

void PSDigitalCounter::SetComponentValue (double newValue, bool updateDisplay, bool, bool, bool)
{
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (! updateDisplay || std::isnan (newValue))
        return;

    // Clamping comes before the cast so that the result fits. The cast drops the fraction: 2.9
    // becomes 2 and -2.9 becomes -2.
    const auto number = (int) juce::jlimit (minimum, maximum, newValue);
    Show (true, value.exchange (number) != number);
}

// Not queued, or a number would land on top of bars that were set after it.
void PSDigitalCounter::thread_safe_SetComponentValue (double newValue, bool updateDisplay, bool, bool, bool, bool)
{
    SetComponentValue (newValue, updateDisplay, false, false, false);
}

void PSDigitalCounter::ClearDigitsBars (int digit)
{
    // A digit beyond the last cell is ignored here and leaves the mode alone, whereas
    // SetDigitsBars applies it to the leftmost cell.
    if (digit >= numDigits)
        return;

    bool changed = false;

    for (int i = 0; i < numDigits; ++i)
        if (digit < 0 || digit == i)
            changed |= barMasks[(size_t) i].exchange (0) != 0;

    Show (false, changed);
}

void PSDigitalCounter::SetDigitsBars (int digit, int mask)
{
    if (digit < 0)
        numberMode = false;
    else
        Show (false, barMasks[(size_t) std::min (digit, numDigits - 1)].exchange (mask) != mask);
}

void PSDigitalCounter::SetJustification (int code)
{
    using Flags = juce::Justification;
    constexpr std::array flags { Flags::left,
                                 Flags::right,
                                 Flags::horizontallyCentred,
                                 Flags::topLeft,
                                 Flags::bottomLeft,
                                 Flags::centredLeft,
                                 Flags::horizontallyJustified,
                                 Flags::centred,
                                 Flags::centredLeft,
                                 Flags::centredRight,
                                 Flags::centredTop,
                                 Flags::centredBottom,
                                 Flags::topLeft,
                                 Flags::topRight,
                                 Flags::bottomLeft,
                                 Flags::bottomRight };

    // The code is an index into the table, and one outside it gives left. An entry without a
    // vertical flag, such as left, makes GetCell centre the row vertically.
    justification = juce::isPositiveAndBelow (code, flags.size()) ? flags[(size_t) code] : Flags::left;
    repaint();
}

juce::Rectangle<int> PSDigitalCounter::GetCell (int digit) const
{
    // The margin counts only at an edge: a size of 40 in a space of 100 with margin 2 starts at 2,
    // at 58, or at 30 when neither flag is set.
    const auto place = [&] (int space, int size, int margin, int startFlag, int endFlag)
    {
        if (justification.testFlags (startFlag))
            return margin;

        return justification.testFlags (endFlag) ? space - size - margin : space / 2 - size / 2;
    };

    const int backHeight = art.background.GetHeight();
    // Cells keep the skin's proportion to its background: an unlit picture 20 high on a background
    // 40 high gives cells 40 high in a control of 80. Multiplying first keeps the integer division
    // from losing the ratio.
    const int height = backHeight > 0 ? getHeight() * art.unlit.GetHeight() / backHeight : getHeight();
    const int width = (getWidth() - 2 * sideMargin) / numDigits;
    const int left =
        place (getWidth(), width * numDigits, sideMargin, juce::Justification::left, juce::Justification::right);
    const int top = place (getHeight(), height, topMargin, juce::Justification::top, juce::Justification::bottom);

    // Digits count from the right, so of four cells digit 3 is at the left end and digit 0 three
    // widths further on.
    return { left + (numDigits - 1 - digit) * width, top, width, height };
}

const StateImage& PSDigitalCounter::ChooseImage (int digit, const StateImage& plain, const StateImage& leading) const
{
    return digit == numDigits - 1 && leading.IsLoaded() ? leading : plain;
}

void PSDigitalCounter::paint (juce::Graphics& g)
{
    art.background.PaintInto (g, StateImage::normal, getLocalBounds());

    if (! art.unlit.IsLoaded())
        return;

    if (numberMode)
        PaintNumber (g, value);
    else
        PaintBars (g);
}

void PSDigitalCounter::PaintBars (juce::Graphics& g) const
{
    for (int digit = 0; digit < numDigits; ++digit)
    {
        const auto cell = GetCell (digit);
        const int mask = barMasks[(size_t) digit];
        ChooseImage (digit, art.unlit, art.unlitLeading).PaintInto (g, StateImage::normal, cell);

        for (size_t bar = 0; bar < art.bars.size(); ++bar)
            if ((mask >> bar & 1) != 0)
                art.bars[bar].PaintInto (g, StateImage::normal, cell);
    }
}

void PSDigitalCounter::PaintNumber (juce::Graphics& g, int number) const
{
    // The lower clamp is never below minus the largest int, so abs can't overflow.
    auto rest = (size_t) std::abs (number);
    bool needsMinus = number < 0 && art.bars[minusBar].IsLoaded();

    for (int digit = 0; digit < numDigits; ++digit, rest /= 10)
    {
        const auto draw = [&] (const StateImage& image) { image.PaintInto (g, StateImage::normal, GetCell (digit)); };

        // Cells fill from the right. With four cells, -42 puts 2 and 4 in digits 0 and 1, the
        // minus over an unlit cell in digit 2, and leaves digit 3 unlit. Digit 0 is drawn even
        // when nothing is left, so that zero shows as 0.
        if (rest > 0 || digit == 0)
        {
            draw (ChooseImage (digit, art.digits[rest % 10], art.leadingDigits[rest % 10]));
        }
        else if (std::exchange (needsMinus, false))
        {
            draw (art.unlit);
            draw (art.bars[minusBar]);
        }
        else
        {
            draw (ChooseImage (digit, art.unlit, art.unlitLeading));
        }
    }
}
