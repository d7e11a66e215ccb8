/*
 * Sorts a command line into options in one pass, in any order and any letter case; the first
 * argument that is neither an option nor empty becomes the file.
 */
#include "app/LaunchOptions.h"

#include "platform/SingleInstance.h"

LaunchOptions LaunchOptions::Parse (const Launch& launch)
{
    LaunchOptions options;

    for (int i = 0; i < launch.arguments.size(); ++i)
    {
        const auto& argument = launch.arguments[i];

        // As the last argument it takes an empty string, since StringArray answers an index beyond
        // its end with one.
        if (argument.equalsIgnoreCase ("-user"))
            options.user = launch.arguments[++i];
        else if (argument.equalsIgnoreCase ("-pass"))
            options.password = launch.arguments[++i];
        else if (argument.equalsIgnoreCase ("-write_shared_login"))
            options.writeSharedLogin = true;
        else if (argument.equalsIgnoreCase ("-finish_install"))
            options.finishInstall = true;
        else if (options.file == juce::File() && argument.isNotEmpty())
            options.file = launch.workingDirectory.getChildFile (argument.removeCharacters ("\""));
    }

    return options;
}
