#!/usr/bin/env python3
"""Writes the placeholder art of the city screens and stories into a staged `default` folder.

- image/storyDialogBg.png (840 x 230): the story dialogue's box, a dark panel with a gold frame
  and a lighter text area where the lines are typed;
- image/story/<name>: one picture per "screenshot" value of data/DialogText.plist, a framed
  scene labelled with its name.

Usage: gen_city_art.py <staged default folder>
"""
import os
import plistlib
import sys

import qxart

GOLD = (196, 160, 84, 255)
DARK = (40, 30, 24, 235)


def story_box():
    cv = qxart.Canvas(840, 230, GOLD)
    cv.rect(6, 6, 828, 218, DARK)
    cv.rect(22, 18, 796, 190, (64, 50, 40, 235))
    cv.frame(22, 18, 796, 190, (120, 96, 60, 255), 2)
    return cv


def story_pictures(default):
    """The pictures the stories name, each a framed landscape with its name written on it."""
    path = os.path.join(default, "data", "DialogText.plist")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        stories = plistlib.load(f)
    names = []
    for story in stories:
        for talk in story.get("talks", []):
            name = talk.get("screenshot", "")
            if name and name not in names:
                names.append(name)
    folder = os.path.join(default, "image", "story")
    os.makedirs(folder, exist_ok=True)
    for i, name in enumerate(names):
        sky = qxart.hue(i, max(len(names), 1), sat=0.35, val=0.95)
        cv = qxart.Canvas(640, 300, GOLD)
        cv.rect(6, 6, 628, 288, sky)
        cv.polygon([(6, 240), (180, 90), (330, 220), (470, 110), (634, 250), (634, 294), (6, 294)],
                   qxart.darker(sky, 0.55))
        cv.disc(540, 70, 30, (250, 230, 150, 255))
        cv.text_centered(os.path.splitext(name)[0].upper(), (20, 20, 20, 255), scale=4, box=(640, 300))
        cv.save(os.path.join(folder, name))
    return names


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    default = sys.argv[1]
    image = os.path.join(default, "image")
    os.makedirs(image, exist_ok=True)
    story_box().save(os.path.join(image, "storyDialogBg.png"))
    story_pictures(default)
    with open(os.path.join(default, ".city_art"), "w") as f:
        f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
