/*
 * Runs the registered measurements and prints their targets as one table. The report functions
 * append rows to a shared string, which main prints after the benchmark library has finished, so
 * the rows stand together. A missed target shows only in its row and leaves the exit code alone.
 */
#include "Sandbox.h"
#include "Target.h"

namespace
{
std::string table;

void Report (const std::string& what, double measured, const char* relation, double limit, const std::string& unit,
             bool met)
{
    char row[256];
    std::snprintf (row, sizeof (row), "%-82s %10.3f %-14s %s %-8g %s\n", what.c_str(), measured, unit.c_str(), relation,
                   limit, met ? "met" : "MISSED");
    table += row;
}
}

void ReportAtMost (const std::string& what, double measured, double limit, const std::string& unit)
{
    Report (what, measured, "<=", limit, unit, measured <= limit);
}

void ReportAtLeast (const std::string& what, double measured, double limit, const std::string& unit)
{
    Report (what, measured, ">=", limit, unit, measured >= limit);
}

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    const Sandbox sandbox;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf ("\n%-82s %10s %-14s %s\n%s", "Measurement", "measured", "", "target", table.c_str());
}
