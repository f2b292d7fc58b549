// Links the input layer to the director.
#include "input/DefaultDispatch.h"

#include "scene/Director.h"
#include "scene/Scene.h"

namespace engine {

Node* defaultSceneRoot() {
    Director* director = Director::peekInstance();
    return director ? director->getRunningScene() : nullptr;
}

EventDispatcher* defaultEventDispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

} // namespace engine
