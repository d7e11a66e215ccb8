#pragma once

#include "AllocationCounter.h"
#include "Instance.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

/** One instance in a temporary folder. A test adds its resources to the packer, and then calls Start. */
class InstanceTest : public testing::Test, public Instance
{
protected:
    /** Before the members of a derived fixture go, which the module may be using. */
    void TearDown() override { Stop(); }

    TemporaryFolders folders;
};
