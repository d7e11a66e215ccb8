#include "app/PSStandaloneFilterApp.h"

int main (int argc, const char* argv[])
{
    return PSStandaloneFilterApp::Run (ProductIdentity::Workbench(), argc, argv);
}
