#include "Target.h"
#include "TestFiles.h"

#include "support/ZipExtraction.h"

namespace
{
/** Reads the directory and checks it as a dropped archive is checked, on the message thread, before the user is asked.
 */
double MillisecondsToCheck (const char* name)
{
    const auto file = CorpusFile (name);
    return 1000.0
           * FastestOf (3, [&] { benchmark::DoNotOptimize (CheckZip (ZipArchive (file), file.getParentDirectory())); });
}
}

// The longest that a turn of the message loop may take while a dropped archive is read or refused.
MEASUREMENT (ZipArchives)
{
    ReportAtMost ("checking a zip of 70,000 entries", MillisecondsToCheck ("many.zip"), 100.0, "ms");
    ReportAtMost ("refusing a zip bomb", MillisecondsToCheck ("bomb.zip"), 100.0, "ms");
}
