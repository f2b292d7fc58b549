// MovePlaceType: the kinds of moving platform. A platform of kind 1 does not carry the hero.
#pragma once

enum MovePlaceType {
    kMovePlaceCarrier = 0,
    kMovePlaceNoCarry = 1,
};
