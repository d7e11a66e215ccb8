// Links a code image in a process of its own and unlinks it again. The system's loader runs the image's initialisers
// and finalisers with its own lock held; when one of them crashes, only this process goes with it.
//
// The image is descriptor 3. What the loader says against it goes to standard output.

#include "platform/LinkCheck.h"

#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
[[noreturn]] void Refuse()
{
    const char* complaint = dlerror();

    if (complaint != nullptr)
        (void) ! write (STDOUT_FILENO, complaint, std::strlen (complaint));

    _exit (LinkCheck::refused);
}
}

int main()
{
    // Bound lazily: a function that the image lacks is refused by the real link, which binds everything at once, and
    // without harm. Only what runs inside the loader is tried here.
    void* library = dlopen (LinkCheck::imagePath, RTLD_LAZY | RTLD_LOCAL);

    if (library == nullptr || dlclose (library) != 0)
        Refuse();

    // Nothing of the image's may run after this, not even in what exit would call.
    _exit (LinkCheck::linked);
}
