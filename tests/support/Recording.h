#pragma once

#include <Module.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>
#include <string>

/** A list that any thread may add to. */
template <typename Item>
class Record
{
public:
    void Add (Item item)
    {
        const std::scoped_lock scope (mutex);
        items.push_back (std::move (item));
    }

    /** Everything since the last time. */
    std::vector<Item> Take()
    {
        const std::scoped_lock scope (mutex);
        // The swap happens under the lock, so an item added meanwhile lands either in this batch
        // or in the next, and is neither lost nor repeated.
        return std::exchange (items, {});
    }

private:
    std::mutex mutex;
    std::vector<Item> items;
};

/** A control object that notes what the host tells it, as texts such as "value 0.5", "down 10 12 16" and "event 18 40".
 */
template <typename Family>
class Recording : public Family
{
public:
    explicit Recording (const char* controlName)
    {
        // A name too long for the field is cut to fit and still ends in a zero.
        std::snprintf (this->name, sizeof (this->name), "%s", controlName);
        std::snprintf (this->displayName, sizeof (this->displayName), "%s", controlName);
    }

    void OnValueChanged (int, bool moduleFlag, bool firstOfGesture, double newValue) override
    {
        // The fields are set before the callback runs, so onValueChanged can read the new value.
        // The noted text is rounded to four significant digits: 0.123456 becomes "value 0.1235".
        value = newValue;
        lastModuleFlag = moduleFlag;
        numGestureStarts += firstOfGesture ? 1 : 0;
        Note ("value %.4g", newValue);

        if (onValueChanged)
            onValueChanged();
    }

    double GetValue() override { return value; }
    const char* GetTooltip() override { return tooltip; }
    void OnMouseMove (int x, int y, int modifiers) override { Note ("move %d %d %d", x, y, modifiers); }
    void OnMouseExit (int) override { Note ("%s", "exit"); }
    void OnLeftDown (int x, int y, int modifiers) override { Note ("down %d %d %d", x, y, modifiers); }
    void OnLeftUp (int x, int y, int modifiers) override { Note ("up %d %d %d", x, y, modifiers); }
    void OnPopupDown (int x, int y, int modifiers) override { Note ("popup down %d %d %d", x, y, modifiers); }
    void OnPopupUp (int x, int y, int modifiers) override { Note ("popup up %d %d %d", x, y, modifiers); }
    void OnDoubleClick (int x, int y, int modifiers) override { Note ("double click %d %d %d", x, y, modifiers); }
    void OnMPEMappingChanged (int isMapped) override { Note ("mpe %d", isMapped); }
    // Only the code and the first argument are noted; the rest are dropped.
    void OnEvent (int code, int a, int, int, void*, double) override { Note ("event %d %d", code, a); }

    template <typename... Arguments>
    void Note (const char* format, Arguments... arguments)
    {
        // Checked before any text is made, so that a silenced object still updates its value
        // without allocating here.
        if (! isRecording)
            return;

        char text[1024];
        std::snprintf (text, sizeof (text), format, arguments...);
        calls.Add (text);
    }

    Record<std::string> calls;
    bool isRecording = true; ///< Recording allocates, so it is turned off where allocations are counted.

    // Atomic, so that one thread can read these while OnValueChanged runs on another.
    std::atomic<double> value { 0.0 };
    std::atomic<bool> lastModuleFlag { false };
    std::atomic<int> numGestureStarts { 0 };
    const char* tooltip = nullptr;
    std::function<void()> onValueChanged;
};

/** A module that notes its messages and does what a test tells it to. The real loader makes and frees it. */
class RecordingModule : public Module
{
public:
    struct Message
    {
        // A bare pointer: compare it freely, but follow it only while the control exists.
        ModuleComponent* control;
        int code;
        std::int64_t a;
        int b, c;
        double value;
    };

    // With no callback set, initialisation succeeds.
    bool Initialize() override { return ! onInitialize || onInitialize(); }

    int OnMessage (ModuleComponent* control, int code, std::int64_t a, int b, int c, double value, void* data) override
    {
        const Message message { control, code, a, b, c, value };

        // Resize messages stay out of the list unless asked for, so they don't upset checks on the
        // exact sequence of codes. onMessage receives them either way.
        if (code != ModuleNotifications::editorResized || recordsResizes)
            messages.Add (message);

        return onMessage ? onMessage (message, data) : 0;
    }

    const char* GetValueText (ModuleComponent* control) override
    {
        // All controls share this one buffer, so the next call overwrites the text returned by the
        // last.
        std::snprintf (valueText, sizeof (valueText), "%.4g", control->GetValue());
        return valueText;
    }

    void Prepare (double newSampleRate, int) override
    {
        sampleRate = newSampleRate;
        ++numPrepares;
    }

    void ProcessSample (ModuleFrame& frame, const juce::MidiBuffer& midi) override
    {
        if (onSample)
            onSample (frame, midi);
    }

    const void* GetState (int* size) override
    {
        *size = (int) state.size();
        // Points into `state` itself, so it holds only until the state is next changed. The size
        // is passed separately, which lets the state contain zero bytes.
        return state.data();
    }

    void SetState (const void* data, int size) override
    {
        // With a size of zero or less the state becomes empty and the data pointer is not read.
        state = size > 0 ? std::string (static_cast<const char*> (data), (size_t) size) : "";
    }
    void OnTimer (int timerID) override
    {
        lastTimerID = timerID;

        if (onTimer)
            onTimer (timerID);
    }

    /** The codes of the messages since the last time. */
    std::vector<int> TakeCodes()
    {
        std::vector<int> codes;

        // This empties the list, so the other fields of these messages are gone afterwards; use
        // messages.Take() where they matter.
        for (const auto& message : messages.Take())
            codes.push_back (message.code);

        return codes;
    }

    PSHost* host = nullptr;
    PSResources* resources = nullptr;

    std::function<bool()> onInitialize;
    std::function<void (int timerID)> onTimer;
    std::function<void (ModuleFrame&, const juce::MidiBuffer&)> onSample;
    std::function<int (const Message&, void* data)> onMessage;

    Record<Message> messages;
    bool recordsResizes = false;
    std::string state;
    double sampleRate = 0.0;
    int numPrepares = 0;
    // Stays at -1 until OnTimer is first called.
    int lastTimerID = -1;

private:
    char valueText[32] {};
};
