// Every action in one include: the bases, instants, intervals, easings and the manager.
#pragma once

#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
