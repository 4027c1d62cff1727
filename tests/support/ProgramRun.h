#pragma once

#include <filesystem>
#include <string>
#include <vector>

// An outside program that a test runs, as its users run it: found on the PATH, given its
// arguments as they are (no shell), its output kept.
struct ProgramRun {
    int Status = -1; // the exit status, or -1 when it did not run or did not exit
    std::string Out;
    std::string Err;
};

// Runs the program to its end with the environment variables added to the test's own.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

// An R script run by Rscript in a UTF-8 locale.
ProgramRun runR(const std::string& script);
