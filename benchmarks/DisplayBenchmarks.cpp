/*
 * Times four display setters of the host, each called 48,000 times in a row on another thread, as
 * a share of one core. The displayed objects are created first on the starting thread, and the
 * `measure` lambda then takes a name and an update that receives the sample's index.
 */
#include "Instance.h"
#include "Target.h"

#include <controls/ModuleCanvas.h>
#include <controls/ModuleDigitalCounter.h>
#include <controls/ModuleLED.h>
#include <controls/ModuleLabel.h>

MEASUREMENT (DisplayUpdatesFromTheAudioThread)
{
    const TemporaryFolders folders;
    Instance instance;
    instance.Start();

    auto& host = instance.host();
    const auto led = host.ModuleLED_CreateLEDGUIObject (&instance.Keep<ModuleLED>());
    const auto counter =
        host.ModuleDigitalCounter_CreateDigitalCounterGUIObject (&instance.Keep<ModuleDigitalCounter>(), 2);
    const auto label = host.ModuleLabel_CreateLabelGUIObject (&instance.Keep<ModuleLabel>(), "");
    const auto canvas = host.ModuleCanvas_CreateImageGUIObject (&instance.Keep<ModuleCanvas>(), 100, 100);

    const auto measure = [] (const std::string& what, const std::function<void (int)>& update)
    {
        constexpr int samplesInASecond = 48000;

        const auto everySample = [&]
        {
            for (int i = 0; i < samplesInASecond; ++i)
                update (i);
        };

        // The fastest run covers one second of samples, so its seconds are the share of a core:
        // 0.015 s reports 1.5 %, within the limit of 2.
        OnOtherThread (
            [&] { ReportAtMost (what + " at every sample", 100.0 * FastestOf (10, everySample), 2.0, "% of a core"); });
    };

    measure ("An LED level", [&] (int i) { host.ModuleComponent_UpdateGUIValue (led, i % 2, false); });
    measure ("A counter's bars", [&] (int i) { host.ModuleDigitalCounter_SetDigitsBars (counter, 0, i); });
    measure ("A label's text", [&] (int) { host.ModuleLabel_SetNativeText (label, "440.0 Hz"); });
    // The left edge stays between 0 and 89, so the 10 wide area never leaves the 100 wide canvas.
    measure ("A canvas area", [&] (int i) { host.ModuleCanvas_InvalidateRect (canvas, i % 90, 0, 10, 10); });
}
