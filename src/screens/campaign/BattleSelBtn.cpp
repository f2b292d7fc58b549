// BattleSelBtn: difficulty emblem, name plate, marker and the selected look.
#include "screens/campaign/BattleSelBtn.h"

#include "foundation/Config.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

namespace {
const engine::Color3B kOrange(255, 127, 0);
const engine::Color3B kGreen(0, 255, 0);

// Falls back to an empty nine-slice when the frame is unknown, so init and select have a plate to
// hand on.
engine::Scale9Sprite* plate(const char* frame) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Scale9Sprite::create();
}

// An empty name, as flagFileWithDif gives for a difficulty outside 0 to 2, skips the lookup and
// yields a placeholder labelled "difficulty"; an unknown frame yields one labelled with its own
// name.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::createPlaceholder(frame.empty() ? "difficulty" : frame);
}
} // namespace

// A failed init releases the reference taken by new; on success autorelease gives it up, so the
// caller must add the button to a parent or retain it.
BattleSelBtn* BattleSelBtn::create(int difficulty) {
    auto* button = new BattleSelBtn();
    if (!button->init(difficulty, false)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool BattleSelBtn::init(int difficulty, bool forInterface) {
    if (!initWithBackgroundSprite(plate("bs_difBtnBg.png"))) return false;
    setAdjustBackgroundImage(false);
    setZoomOnTouchDown(false);
    // Agrees with the zoom just switched off, so the setForUIBtn call at the end of init changes
    // something only when forInterface is true.
    _forInterface = false;
    const engine::Size size = getContentSize();

    engine::Sprite* emblem = frameSprite(flagFileWithDif(difficulty));
    emblem->setPosition(size.width / 2, size.height / 2);
    addChild(emblem, 10000);

    engine::Sprite* titlePlate = frameSprite("pb_titleBg.png");
    titlePlate->setPosition(90, 5);
    addChild(titlePlate, 10000);
    engine::FontDefinition def;
    def._fontName = Config::fontName();
    def._fontSize = 26;
    def._fontFillColor = kOrange;
    def = Config::setStrokeDefine(Config::setShadowDefine(def));
    _label = engine::Label::createWithFontDefinition(stringWithdif(difficulty), def);
    _label->setColor(kOrange);
    _label->setPosition(55, 30);
    titlePlate->addChild(_label, 10000);

    _marker = frameSprite("bs_difSelFlag.png");
    _marker->setPosition(102, 41);
    _marker->setVisible(false);
    addChild(_marker, 10000);

    setForUIBtn(forInterface);
    return true;
}

// Needs a finished init, since it uses the label and the marker without a check. Plate, name
// colour and marker change together.
void BattleSelBtn::select(bool on) {
    setBackgroundSpriteForState(plate(on ? "bs_difBtnBg_s.png" : "bs_difBtnBg.png"), State::NORMAL);
    _label->setColor(on ? kGreen : kOrange);
    _marker->setVisible(on);
}

void BattleSelBtn::setForUIBtn(bool forInterface) {
    // An unchanged flag leaves the zoom setting as it is.
    if (forInterface == _forInterface) return;
    _forInterface = forInterface;
    setZoomOnTouchDown(forInterface);
}

std::string BattleSelBtn::stringWithdif(int difficulty) {
    // The array order is the difficulty number; the range check keeps other values from indexing
    // past it.
    static const char* const kKeys[] = {"easy", "normal", "hard"};
    return difficulty >= 0 && difficulty <= 2 ? Config::localString(kKeys[difficulty]) : std::string();
}

std::string BattleSelBtn::flagFileWithDif(int difficulty) {
    static const char* const kFrames[] = {"bs_easy.png", "bs_normal.png", "bs_hard.png"};
    return difficulty >= 0 && difficulty <= 2 ? kFrames[difficulty] : std::string();
}
