#pragma once
// Whether the program's standard streams reach a terminal, and how wide it is.
namespace quor::platform {

enum class StandardStream { Output, Error };

// True when the stream is a terminal (not a file, a pipe or /dev/null).
bool isTerminal(StandardStream stream);
// The terminal's width in columns; 0 when the stream is no terminal or does not say.
int terminalColumns(StandardStream stream);

}  // namespace quor::platform
