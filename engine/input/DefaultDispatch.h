// Where the input layer finds the director's dispatcher and running scene when nobody supplied
// its own: the dispatcher orders scene-graph listeners by the running scene, and the input
// injector feeds the director's dispatcher.
#pragma once

namespace engine {

class EventDispatcher;
class Node;

// The running scene of the director, or null when there is none.
Node* defaultSceneRoot();
// The director's event dispatcher.
EventDispatcher* defaultEventDispatcher();

} // namespace engine
