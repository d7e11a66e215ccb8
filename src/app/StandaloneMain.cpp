#include "app/PSStandaloneFilterApp.h"

int main (int argc, const char* argv[])
{
    return PSStandaloneFilterApp::Run (ProductIdentity::Instrument(), argc, argv);
}
