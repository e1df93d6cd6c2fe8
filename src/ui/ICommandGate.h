#pragma once

// Asked by every command and page button before it acts, and again before it
// changes the project after a question or a dialog: while a message is on its way
// nothing but a halt may change the project or the run. A refused request beeps.
class ICommandGate
{
public:
  virtual ~ICommandGate() = default;
  virtual bool MayRunCommand() = 0;
};
