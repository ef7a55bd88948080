#pragma once
// The window mode of Cofrex: the application, the agent window hidden behind its tray icon and
// the schedule on the window's timers, until the window is closed.
#include "config/configuracao.h"

namespace quor::agent::ui {

// Runs until the window closes; returns the program's exit code.
int runWindow(int argc, char** argv, const AgentFolders& folders);

}  // namespace quor::agent::ui
