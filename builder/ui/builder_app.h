// The builder's application: prepares the common controls and the zip engine, then
// runs the main dialog modally; the program ends when the dialog does.
#pragma once

namespace builder {

// Runs the builder's window; the program's exit code.
int runBuilderApp();

}  // namespace builder
