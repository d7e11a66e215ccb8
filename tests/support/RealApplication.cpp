#include "RealApplication.h"

#include "Waiting.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
juce::StringArray Words (const juce::String& line)
{
    return juce::StringArray::fromTokens (line, false);
}

/** While it lives, no other test process starts or stops a JACK server or starts an application. JACK's clients and
    servers share one registry of shared memory, and a client that opens while another test's server comes or goes can
    fail to attach to it ("Cannot open ... client"), which leaves that application without sound for its whole run. */
class JackRegistryLock
{
public:
    JackRegistryLock()
        : descriptor (open (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("nb-vex-tests-jack.lock")
                                .getFullPathName()
                                .toRawUTF8(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor >= 0)
            flock (descriptor, LOCK_EX);
    }

    ~JackRegistryLock()
    {
        if (descriptor >= 0)
            close (descriptor);
    }

private:
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (JackRegistryLock)
};
}

DummySoundCard::DummySoundCard()
{
    setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

    // JACK serves only a few servers on a machine at once, and one started beyond them ends at once: then another is
    // started once a place is free, for tests that run side by side each start a card of their own. Each try holds the
    // registry's lock only while its own server comes up, so that the tests whose servers stop can free their places.
    const auto start = [this]
    {
        const JackRegistryLock lock;
        const auto name = "nb-vex-" + juce::Uuid().toString().substring (0, 8);
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        server = std::make_unique<Process> (
            Words ("jackd --no-realtime --timeout 10000 --sync -n " + name + " -d dummy -r 48000 -p 1024"));

        return WaitUntil (
                   [this] {
                       return server->ExitCode().has_value()
                              || Process::Run (Words ("jack_lsp")).contains ("system:playback_1");
                   })
               && ! server->ExitCode().has_value();
    };

    std::ignore = WaitUntil (start, 180000);
}

DummySoundCard::~DummySoundCard()
{
    const JackRegistryLock lock;
    server.reset();
}

juce::String DummySoundCard::GetApplicationPort()
{
    for (const auto& port : juce::StringArray::fromLines (Process::Run (Words ("jack_lsp"))))
        if (port.endsWith (":out_1"))
            return port;

    return {};
}

juce::AudioBuffer<float> DummySoundCard::Record()
{
    const juce::TemporaryFile recording (".wav");
    Process::Run (
        { "jack_rec", "-f", recording.getFile().getFullPathName(), "-d", "1", "-B", "65536", GetApplicationPort() });

    const std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (recording.getFile()), true));
    juce::AudioBuffer<float> audio (1, reader != nullptr ? (int) reader->lengthInSamples : 0);

    if (reader != nullptr)
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);

    return audio;
}

OtherDisplay::OtherDisplay (int width, int height)
    : previous (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}))
{
    // The server picks a free display, and writes its number once it is ready.
    int ends[2] {};

    if (pipe (ends) != 0)
        return;

    server = std::make_unique<Process> (juce::StringArray {
        "Xvfb", "-displayfd", juce::String (ends[1]), "-screen", "0",
        juce::String (width) + "x" + juce::String (height) + "x24", "-nolisten", "tcp", "-noreset" });
    close (ends[1]);
    juce::String name = ":";

    for (char digit = 0; read (ends[0], &digit, 1) == 1 && digit != '\n';)
        name += juce::String::charToString (digit);

    close (ends[0]);
    setenv ("DISPLAY", name.toRawUTF8(), 1);
    windowManager = std::make_unique<Process> (Words ("openbox --sm-disable"));
    std::ignore = WaitUntil ([] { return Process::Run (Words ("xdotool get_num_desktops")).getIntValue() > 0; });
}

OtherDisplay::~OtherDisplay()
{
    windowManager.reset();
    server.reset();
    setenv ("DISPLAY", previous.toRawUTF8(), 1);
}

juce::StringArray RealApplication::CommandLine (const juce::String& program, const juce::StringArray& given)
{
    static const Process windowManager (Words ("openbox --sm-disable"));
    std::ignore = WaitUntil ([] { return Process::Run (Words ("xdotool get_num_desktops")).getIntValue() > 0; });

    auto arguments = given;
    arguments.insert (0, BuiltFile (program).getFullPathName());
    return arguments;
}

juce::String RealApplication::WaitForWindow (int processID, const std::function<bool()>& hasEnded)
{
    juce::String window;
    const auto isUp = [&]
    {
        window = Do ("search --all --onlyvisible --pid " + juce::String (processID) + " --name NB-VEX", {})
                     .upToFirstOccurrenceOf ("\n", false, false);
        return window.getLargeIntValue() > 0;
    };

    if (! WaitUntil ([&] { return hasEnded() || isUp(); }, 90000) || hasEnded())
        return {};

    Do ("windowactivate --sync WINDOW", window);
    return window;
}

RealApplication::RealApplication (const juce::StringArray& arguments, const juce::String& program)
    : startLock (std::make_shared<JackRegistryLock>()), process (CommandLine (program, arguments), output.getFile()),
      windowID (WaitForWindow (process.Id(), [this] { return process.ExitCode().has_value(); }))
{
    startLock.reset();

    // Just after it shows, the window manager may still place the window and the application take it back to where
    // it was asked to open: a test that reads the window's place reads it once it stays put.
    juce::String place;
    int unchanged = 0;
    std::ignore = WaitUntil (
        [&]
        {
            const auto now = HasWindow() ? Do ("getwindowgeometry WINDOW") : juce::String();
            unchanged = now == std::exchange (place, now) ? unchanged + 1 : 0;
            return unchanged >= 5;
        });
}

juce::String RealApplication::Do (const juce::String& command, const juce::String& window)
{
    return Process::Run (Words ("xdotool " + command.replace ("WINDOW", window)));
}

juce::Rectangle<int> RealApplication::GetBounds() const
{
    // The position that xdotool reports for a window counts its frame twice, so the pointer is sent to its corner.
    const auto values = Do ("getwindowgeometry --shell WINDOW") + "\nCORNER"
                        + Do ("mousemove --window WINDOW 0 0 getmouselocation --shell");
    const auto last = [&] (const char* key) { return values.fromLastOccurrenceOf (key, false, false).getIntValue(); };
    return { last ("X="), last ("Y="), last ("WIDTH="), last ("HEIGHT=") };
}

bool RealApplication::DropFile (const juce::File& file) const
{
    const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);

    if (display == nullptr)
        return false;

    auto* const d = display.get();
    const auto atom = [d] (const char* name) { return XInternAtom (d, name, False); };
    const auto target = (Window) windowID.getLargeIntValue();
    const auto source = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    const auto uriList = atom ("text/uri-list");
    const auto uri = "file://" + file.getFullPathName() + "\r\n";
    XSetSelectionOwner (d, atom ("XdndSelection"), source, CurrentTime);

    const auto send = [&] (const char* message, std::initializer_list<long> data)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = d;
        event.xclient.window = target;
        event.xclient.format = 32;
        event.xclient.message_type = atom (message);
        std::copy (data.begin(), data.end(), event.xclient.data.l);
        XSendEvent (d, target, False, NoEventMask, &event);
        XFlush (d);
    };

    // The third version of the protocol, the newest that the framework takes.
    constexpr long version = 3;
    const auto centre = GetBounds().getCentre();
    send ("XdndEnter", { (long) source, version << 24, (long) uriList });
    send ("XdndPosition", { (long) source, 0, centre.x << 16 | centre.y, CurrentTime, (long) atom ("XdndActionCopy") });

    bool dropped = false, finished = false;

    const auto serve = [&]
    {
        while (XPending (d) > 0)
        {
            XEvent event;
            XNextEvent (d, &event);

            if (event.type == SelectionRequest)
            {
                const auto& request = event.xselectionrequest;
                XChangeProperty (d, request.requestor, request.property, uriList, 8, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (uri.toRawUTF8()),
                                 (int) uri.getNumBytesAsUTF8());
                XEvent reply {};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.property = request.property;
                reply.xselection.time = request.time;
                XSendEvent (d, request.requestor, False, NoEventMask, &reply);
                XFlush (d);
            }
            else if (event.type == ClientMessage && event.xclient.message_type == atom ("XdndStatus") && ! dropped)
            {
                if ((event.xclient.data.l[1] & 1) == 0)
                    return true;

                send ("XdndDrop", { (long) source, 0, CurrentTime });
                dropped = true;
            }
            else if (event.type == ClientMessage && event.xclient.message_type == atom ("XdndFinished"))
            {
                finished = true;
            }
        }

        return finished;
    };

    const bool answered = WaitUntil (serve, 20000);
    XDestroyWindow (d, source);
    return answered && finished;
}

std::optional<int> RealApplication::Quit()
{
    process.Signal (SIGTERM);
    return process.WaitForExit (60000);
}
