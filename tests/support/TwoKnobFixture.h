#pragma once

#include "InstanceTest.h"

/** The workbench with two knobs, "Cutoff" and "Volume", that can take MPE. */
class TwoKnobFixture : public InstanceTest
{
protected:
    void SetUp() override
    {
        identity = ProductIdentity::Workbench();
        buildPanel = [this]
        {
            cutoff = &AddKnob ("Cutoff");
            volume = &AddKnob ("Volume");
            cutoff->isMPECapable = volume->isMPECapable = 1;
        };

        Start();
    }

    Recording<ModuleKnob>* cutoff = nullptr;
    Recording<ModuleKnob>* volume = nullptr;
};
