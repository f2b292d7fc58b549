// ProButtonProtocal: receiver of an item button's presses. The owner sets itself as the
// button's delegate and clears it before it goes away.
#pragma once

class ProButton;

class ProButtonProtocal {
  public:
    virtual ~ProButtonProtocal() = default;
    virtual void proBtnPressed(ProButton* button) { (void)button; }
};
