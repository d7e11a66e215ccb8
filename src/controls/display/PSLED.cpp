/*
 * Shows a level as a light and blinks it from a timer. Setters store the level in an atomic and
 * ask for a repaint, and paint reads it once to choose between the drawn ellipse, a cross-fade of
 * two pictures and a picture for the band it falls in. The blink schedule and the timer share one
 * lock, and a tick changes the level only once the next switch is due.
 */
#include "controls/display/PSLED.h"

namespace
{
constexpr int blinkPollMs = 40;
constexpr juce::uint32 shortestLitMs = 100;
// The drawn light has just two looks, grey below this level and red from it on.
constexpr double lowestLitLevel = 0.4;

struct GradientStop
{
    double position;
    float onSaturation, onBrightness, offBrightness;
};

constexpr GradientStop gradientStops[] {
    { 0.0, 0.36f, 0.95f, 0.45f }, { 0.45, 0.62f, 1.0f, 0.5f }, { 0.75, 1.0f, 0.88f, 0.38f }, { 1.0, 1.0f, 0.44f, 0.0f }
};

void PaintFaded (juce::Graphics& g, const StateImage& image, double opacity)
{
    if (opacity >= 1.0)
    {
        image.Paint (g, StateImage::normal);
    }
    else if (opacity > 0.0)
    {
        // The layer fades the finished picture as a whole, so parts that overlap within it do not
        // show through each other.
        g.beginTransparencyLayer ((float) opacity);
        image.Paint (g, StateImage::normal);
        g.endTransparencyLayer();
    }
}
}

StateImage PSLED::NewImage()
{
    StateImage image (this);
    image.keepsRasterCopy = true;
    return image;
}

void PSLED::SetArtFromMem (const void* offData, int offSize, const void* onData, int onSize, bool)
{
    // Goes before the loading, since OnUnloadSkin clears the same images that the art fills.
    UnloadSkin();
    skinName.clear();
    isDrawn = false;

    StateImage::LoadImageFromCache (offImage.GetDrawing (StateImage::normal), offData, offSize, false);
    StateImage::LoadImageFromCache (onImage.GetDrawing (StateImage::normal), onData, onSize, false);
    setSize (offImage.GetWidth(), offImage.GetHeight());
    repaint();
}

void PSLED::OnLoadSkin (SkinObj& loadedSkin)
{
    isDrawn = false;
    levelImages.clear();
    onImage.Load (loadedSkin, "led");
    offImage.Load (loadedSkin, "ledOff");

    // Two sections are left for the on and off pictures, so 5 sections give led_1 to led_3. A
    // picture that fails to load is left out, and the later ones move down a band.
    for (int number = 1; number <= loadedSkin.GetNumSections() - 2; ++number)
        if (auto image = NewImage(); image.Load (loadedSkin, "led_" + juce::String (number)))
            levelImages.push_back (std::move (image));
}

void PSLED::OnUnloadSkin()
{
    onImage.Clear();
    offImage.Clear();
    levelImages.clear();
}

void PSLED::SetComponentValue (double newLevel, bool, bool, bool, bool)
{
    // A NaN would pass through jlimit, as it compares false with both limits, and reach the
    // conversion to an index in PaintBand.
    if (std::isnan (newLevel))
        return;

    newLevel = juce::jlimit (0.0, 1.0, newLevel);

    // A level of 0 is not remembered: after 0.7 and then 0, a blink still lights at 0.7.
    if (newLevel > 0.0)
        onLevel = newLevel;

    ShowLevel (newLevel);
}

// Not queued, or a level would land on top of a blink that was asked for after it.
void PSLED::thread_safe_SetComponentValue (double newLevel, bool, bool, bool, bool, bool)
{
    SetComponentValue (newLevel, true, false, false, false);
}

void PSLED::ShowLevel (double newLevel)
{
    if (level.exchange (newLevel) != newLevel)
        thread_safe_repaint();
}

void PSLED::SetMomentaryBlink (int milliseconds)
{
    {
        const juce::ScopedLock scope (blinkLock);
        blink = { .isOneShot = true, .nextSwitch = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds };
        startTimer (milliseconds);
    }

    ShowLevel (onLevel);
}

void PSLED::SetBlinkEvery (int periodMs, int onTimeMs)
{
    if (periodMs < 1 || onTimeMs < 1)
        return;

    const auto period = (juce::uint32) periodMs;
    // An on time beyond the period is cut to leave a gap: 600 in a period of 500 becomes 499.
    const auto onTime = onTimeMs > periodMs ? period - 1 : (juce::uint32) onTimeMs;
    // Rounded down to a multiple of the period, so that lights with equal periods blink in step.
    // At 12345 with a period of 500 and 200 on, the start is 12000. The switch at 12200 is already
    // past, so the next poll turns the light off until 12500.
    const auto start = juce::Time::getMillisecondCounter() / period * period;
    {
        const juce::ScopedLock scope (blinkLock);
        blink = { .onTime = onTime, .period = period, .nextSwitch = start + onTime, .nextOn = start + period };
        startTimer (blinkPollMs);
    }

    ShowLevel (onLevel);
}

void PSLED::StopBlinking()
{
    {
        const juce::ScopedLock scope (blinkLock);
        stopTimer();
    }

    ShowLevel (0.0);
}

bool PSLED::IsBlinking() const
{
    const juce::ScopedLock scope (blinkLock);
    return isTimerRunning();
}

void PSLED::timerCallback()
{
    {
        const juce::ScopedLock scope (blinkLock);

        // The signed difference survives the wrap of the counter: a switch at 5 seen at 4294967290
        // is 11 ms ahead. A tick that waited for the lock while the blinking was stopped, or
        // replaced by a later one, ends here.
        if (! isTimerRunning() || (juce::int32) (blink.nextSwitch - juce::Time::getMillisecondCounter()) > 0)
            return;

        if (blink.isOneShot)
        {
            level = 0.0;
            stopTimer();
        }
        else if (level != 0.0)
        {
            level = 0.0;
            blink.nextSwitch = blink.nextOn;
        }
        else
        {
            level = onLevel.load();
            // Counted from the planned time and not from now, so late polls do not add up. With a
            // period of 500 and 200 on, a turn planned for 12500 ends at 12700, and the next comes
            // at 13000.
            blink.nextSwitch = blink.nextOn + std::max (blink.onTime, shortestLitMs);
            blink.nextOn += blink.period;
        }
    }

    thread_safe_repaint();
}

void PSLED::paint (juce::Graphics& g)
{
    if (isDrawn)
        PaintDrawn (g, level);
    else if (levelImages.empty())
        PaintCrossFade (g, level);
    else
        PaintBand (g, level);
}

void PSLED::PaintDrawn (juce::Graphics& g, double shown) const
{
    const auto outline = std::max (0.1f, 0.15f * (float) getWidth());
    // The stroke is centred on the edge of the ellipse, so half of it lies outside this area and
    // needs the room.
    const auto area = getLocalBounds().toFloat().reduced (outline);

    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = area.getCentre();
    // The gradient's radius runs from the centre to the top left corner. At 20 by 20 that is about
    // 14 against 7 for the ellipse, so the rim falls near the middle of the stops.
    gradient.point2 = {};

    for (const auto& stop : gradientStops)
        gradient.addColour (
            stop.position,
            shown >= lowestLitLevel
                ? juce::Colours::red.withSaturation (stop.onSaturation).withBrightness (stop.onBrightness)
                : juce::Colours::grey.withBrightness (stop.offBrightness));

    g.setGradientFill (gradient);
    g.fillEllipse (area);
    g.setColour (juce::Colours::black);
    g.drawEllipse (area, outline);
}

void PSLED::PaintBand (juce::Graphics& g, double shown) const
{
    // Off and on take a band each beside the level pictures. Three pictures make five bands: 0.1
    // gives off, 0.5 gives band 2 and so the second picture, 0.9 gives on.
    const auto band = (size_t) ((double) (levelImages.size() + 2) * shown);
    (band == 0 ? offImage : band > levelImages.size() ? onImage : levelImages[band - 1]).Paint (g, StateImage::normal);
}

void PSLED::PaintCrossFade (juce::Graphics& g, double shown) const
{
    // At 0.3 the off picture is painted at 0.7 and the on picture over it at 0.3. At 0 or 1 only
    // one is painted.
    PaintFaded (g, offImage, 1.0 - shown);
    PaintFaded (g, onImage, shown);
}
