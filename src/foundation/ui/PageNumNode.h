// PageNumNode: a centred row of page dots with a marker on the current page.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Array;
class Sprite;
} // namespace engine

class PageNumNode : public engine::Node {
  public:
    static PageNumNode* create(const std::string& dotFrame, const std::string& markerFrame, int count);
    bool init(const std::string& dotFrame, const std::string& markerFrame, int count);
    ~PageNumNode() override;

    // Selects dot i when it exists and differs from the selected page.
    void setSelectPage(int index);
    int getSelectPage() const { return _selected; }
    int getTotal() const;
    void setOffset(float gap);
    // Removes the last dots or appends new ones, then lays the row out again.
    void setTotal(int count);
    void updateShow();
    engine::Sprite* getMarker() const { return _marker; }
    engine::Sprite* getDot(int index) const;

  protected:
    engine::Sprite* makeDot() const;

    std::string _dotFrame;
    engine::Sprite* _marker = nullptr;
    engine::Array* _dots = nullptr; // retained
    engine::Node* _container = nullptr;
    float _gap = 5.0f;
    int _selected = 0;
};
