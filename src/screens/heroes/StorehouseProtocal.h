// StorehouseProtocal: the owner of a storehouse grid is told which button was tapped, after the
// grid has moved its selection there (empty buttons included).
#pragma once

class ProButton;
class Storehouse;

class StorehouseProtocal {
  public:
    virtual ~StorehouseProtocal() = default;
    virtual void storehousePressed(Storehouse* storehouse, ProButton* button) = 0;
};
