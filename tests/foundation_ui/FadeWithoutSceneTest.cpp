// A fade change whose factory builds no scene uncovers the old screen again: the cover fades
// back out and goes, touches reach the screen, and the scene stack is untouched.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/CusTransitionFade.h"

using namespace toolkittest;

namespace {

class FadeWithoutSceneTest : public ToolkitTest {
  protected:
    int coversOnScene() const {
        int n = 0;
        for (Node* child : scene->getChildren())
            if (dynamic_cast<CusTransitionFade*>(child)) ++n;
        return n;
    }
};

TEST_F(FadeWithoutSceneTest, NullSceneFadesTheCoverBackOutAndFreesTouches) {
    installCatchAll();
    int built = 0;
    ASSERT_NE(CusTransitionFade::create(
                  0.5f,
                  [&]() -> Scene* {
                      ++built;
                      return nullptr;
                  },
                  Color3B(0, 0, 0), kTransSceneReplace),
              nullptr);
    frames(32);  // past 0.5 s: the factory ran and found nothing
    EXPECT_EQ(built, 1);
    EXPECT_EQ(coversOnScene(), 1);  // still fading back out
    tap(Vec2(100, 100));
    EXPECT_EQ(catchAllBegan, 0);
    frames(40);  // past the fade-out
    EXPECT_EQ(coversOnScene(), 0);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    tap(Vec2(100, 100));
    EXPECT_EQ(catchAllBegan, 1);
    EXPECT_EQ(built, 1);
}

}  // namespace
