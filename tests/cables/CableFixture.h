#pragma once

#include "InstanceTest.h"

#include "cables/CableMgr.h"
#include "cables/PSJack.h"
#include "cables/PSMultiJack.h"

#include <controls/ModuleCable.h>
#include <controls/ModuleMultiJack.h>

/** The module's side of a cable, whose signal a test sets. */
struct TestCable : ModuleCable
{
    double GetSignalLevel() override { return level; }

    std::atomic<double> level { 0.0 };
    int type = 0;
};

/** A module that makes cables and notes what it hears of them: "connected out 1", "disconnected in 0", "freed". */
class PatchingModule : public RecordingModule
{
public:
    ModuleCable* CreateCable (int type) override
    {
        auto& cable = *made.emplace_back (std::make_unique<TestCable>());
        cable.type = type;
        std::snprintf (cable.name, sizeof (cable.name), "cable %d", (int) made.size());
        heard.push_back ("created " + std::to_string (type));
        return &cable;
    }

    void FreeCable (ModuleCable* cable) override
    {
        heard.push_back (cable != nullptr ? "freed" : "freed nothing");
        ++numFreed;
    }

    void OnCableConnected (ModuleJack* jack, ModuleCable* cable) override
    {
        heard.push_back (std::string ("connected ") + jack->name + (cable != nullptr ? "" : " without object"));
    }

    void OnCableDisconnected (ModuleJack* jack) override
    {
        heard.push_back (std::string ("disconnected ") + jack->name);
    }

    /** What it heard since the last time. */
    std::vector<std::string> Take() { return std::exchange (heard, {}); }

    std::vector<std::unique_ptr<TestCable>> made;
    std::vector<std::string> heard;
    int numFreed = 0;
};

/** A jack of a module of API level 1, which hears of its cable itself. */
struct OldJack : Recording<ModuleJack>
{
    using Recording::Recording;

    void OnCableConnected (ModuleCable*) override { Note ("%s", "cable in"); }
    void OnCableDisconnected() override { Note ("%s", "cable out"); }
};

/** A multi-jack whose module makes its jacks through the host, as a real one does. */
class TestMultiJack : public Recording<ModuleMultiJack>
{
public:
    TestMultiJack (const char* name, PSHost& owner, JackType type) : Recording (name), host (owner), jackType (type) {}

    Handle AddJack() override
    {
        if (refuses)
            return 0;

        // Named apart from the multi-jack, as modules do.
        auto& jack = *jacks.emplace_back (std::make_unique<Recording<ModuleJack>> (
            (juce::String (name) + " jack " + juce::String ((int) jacks.size())).toRawUTF8()));
        const auto made = host.ModuleJack_CreateJackGUIObject (&jack, jackType);
        host.ModuleJack_AddToMultiJack (made, handle);
        return made;
    }

    void OnJackRemoved (Handle jack) override { Note ("removed %lld", (long long) jack); }

    PSHost& host;
    const JackType jackType;
    bool refuses = false;
    std::vector<std::unique_ptr<Recording<ModuleJack>>> jacks; ///< Kept, as the host frees their controls later.
};

/** An instance of the product with cables, whose module patches. */
class CableTest : public InstanceTest
{
protected:
    void SetUp() override
    {
        identity = ProductIdentity::Workbench();
        makeModule = [] { return std::make_unique<PatchingModule>(); };
        packer.AddResource ("image", "socket", Png (24, 24, juce::Colour (0xff505050)));
        packer.AddSkin ("jack", "socket", R"(<skin><jack><normal image="socket"/></jack></skin>)");
        packer.AddSkin ("midijack", "socket", R"(<skin><jack><normal image="socket"/></jack></skin>)");
        packer.AddSkin ("polyjack", "socket", R"(<skin><jack><normal image="socket"/></jack></skin>)");
        Start();
        prefs().cableSettings = CableSettings();
    }

    PatchingModule& patching() { return dynamic_cast<PatchingModule&> (instrument()); }
    CableMgr& manager() { return *panel().GetCableMgr(); }
    PSUndoManager& history() { return gui().undoManager; }

    /** A multi-jack with six jacks, 24 pixels square. */
    PSMultiJack& AddMultiJack (const char* name, JackType type, juce::Point<int> at, int numJacks = 6)
    {
        auto& object = Keep<TestMultiJack> (name, host(), type);
        const auto handle = host().ModuleMultiJack_CreateMultiJackGUIObject (&object, type);
        Place (handle, { at.x, at.y, 24, 24 });
        host().ModuleComponent_SetSkin (handle, "socket");

        for (int i = 0; i < numJacks; ++i)
            object.AddJack();

        return ControlOf<PSMultiJack> (object);
    }

    TestMultiJack& ObjectOf (PSMultiJack& multiJack)
    {
        return *static_cast<TestMultiJack*> (multiJack.GetObject().get());
    }

    PSJack& AddJack (ModuleJack& object, JackType type, juce::Point<int> at)
    {
        const auto handle = host().ModuleJack_CreateJackGUIObject (&object, type);
        Place (handle, { at.x, at.y, 24, 24 });
        host().ModuleComponent_SetSkin (handle, "socket");
        return ControlOf<PSJack> (object);
    }

    PSJack& AddJack (const char* name, JackType type, juce::Point<int> at)
    {
        return AddJack (NewObject<ModuleJack> (name), type, at);
    }

    Cable* Connect (PSJack& from, PSJack& to, bool withUndo = true)
    {
        history().BeginStep ("Connect Cable");
        return manager().AddAndConnectCable (from.GetID(), to.GetID(), withUndo);
    }

    /** Between the first free jacks of two multi-jacks, in one undo step. */
    Cable* ConnectNext (PSMultiJack& from, PSMultiJack& to)
    {
        history().BeginStep ("Connect Cable");
        auto* first = from.GetNextEmptyJack();
        auto* second = to.GetNextEmptyJack();
        return first != nullptr && second != nullptr
                   ? manager().AddAndConnectCable (first->GetID(), second->GetID(), true)
                   : nullptr;
    }

    int NumCables() { return (int) manager().GetCables().size(); }
};
