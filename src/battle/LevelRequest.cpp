// LevelRequest: level file names.
#include "battle/LevelRequest.h"

#include "foundation/CommonUtiles.h"

std::string LevelRequest::levelFileName() const {
    // A challenge ignores the tutorial flag.
    if (isChallenge())
        return CommonUtiles::formatString("data/challengeData/challengeData%d.plist", challengeIndex());
    // Map 2, battle 3 gives 2 x 5 + 3 = 13, so "levelData13.plist".
    return CommonUtiles::formatString("levelData%d%s.plist", levelIndex(), tutorial ? "_tutorial" : "");
}
