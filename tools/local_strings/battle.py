"""Localised texts of the battle's flow screens: the loading screen, the pause box, the failure
box, the victory screen with its share row and rate-us prompt, and the reward boxes."""

TEXTS = {
    "game loading": ("Loading...", "加载中……"),
    "pause_box_btn_title_continue": ("Continue", "继续"),
    "pause_box_btn_title_restart": ("Restart", "重新开始"),
    "pause_box_btn_title_quit": ("Quit", "退出"),
    "game_over_main": ("Home", "主页"),
    "game_over_retry": ("Retry", "重试"),
    "game_over_next": ("Next", "下一关"),
    "game_over_share": ("Share", "分享"),
    "rate_title": ("Enjoying the game?", "喜欢这个游戏吗？"),
    "rate_info": ("Please rate us!", "请给我们评分！"),
    "rate_confirm": ("Rate", "去评分"),
    "rate_cancel": ("Later", "以后再说"),
    "game_over_free_chest": ("Free chest", "免费宝箱"),
    "no_video_alert": ("No video available now", "暂无视频"),
}
