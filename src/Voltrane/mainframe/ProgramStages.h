// The composition of the program at start and at exit: the application object's stages
// (declared with it in core/CadSystem.h) are defined here, at the top, because they call
// every subsystem.
#pragma once

// Fills the calls of the program's command-line host that only the subsystems above core can
// answer: the drawing file types, the file test and the main frame's error box. The first
// start stage does it before any command line is read.
void InstallCommandLineHostCalls();
