#pragma once
// The window mode of Release: the data module first, then the window as the main window;
// closing the window ends the program.
#include "cli/launch_options.h"
#include "ui/tfrelease.h"

namespace quor::release::ui {

// The window's starting folder and check boxes as the command line chose them.
ReleaseWindowSetup setupFromOptions(const LaunchOptions& options);

// Runs the window until it closes; returns the program's exit code.
int runWindow(int argc, char** argv, const LaunchOptions& options);

}  // namespace quor::release::ui
