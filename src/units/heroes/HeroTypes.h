// HeroTypes: the constructor table of the hero types 0-25, one subclass each.
#pragma once

class Hero;

// How many hero types there are.
int heroTypeCount();
// A new hero of the type, not yet initialised (reference count 1), or null outside 0-25.
Hero* makeHeroOfType(int type);
