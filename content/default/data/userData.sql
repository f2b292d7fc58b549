-- The initial save database: every table the save data reads and writes, and the rows a new
-- player starts with. The build turns this file into data/userData.db (a plain SQLite file);
-- the first start copies it to the writable path and enciphers the copy.
PRAGMA page_size = 4096;
PRAGMA journal_mode = DELETE;

-- key-value records; a key never written reads as '' (the row is then inserted empty)
CREATE TABLE game_data (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL DEFAULT '');

-- one row per chapter map
CREATE TABLE mapData (
  tag INTEGER PRIMARY KEY NOT NULL,
  unlock INTEGER NOT NULL DEFAULT 0,
  dlv0 INTEGER NOT NULL DEFAULT 0,
  dlv1 INTEGER NOT NULL DEFAULT 0,
  dlv2 INTEGER NOT NULL DEFAULT 0,
  isselect INTEGER NOT NULL DEFAULT 0,
  curlv INTEGER NOT NULL DEFAULT 0,
  curdlv INTEGER NOT NULL DEFAULT 0,
  maxlv INTEGER NOT NULL DEFAULT 0,
  dlv0_reward INTEGER NOT NULL DEFAULT 0,
  dlv1_reward INTEGER NOT NULL DEFAULT 0,
  dlv2_reward INTEGER NOT NULL DEFAULT 0,
  exten TEXT NOT NULL DEFAULT '{}'
);

-- city challenges
CREATE TABLE cMapData (
  city INTEGER NOT NULL, tag INTEGER NOT NULL,
  isselect INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT -1,
  reward INTEGER NOT NULL DEFAULT 0,
  exten TEXT NOT NULL DEFAULT '{}',
  PRIMARY KEY (city, tag)
);

-- heroes
CREATE TABLE heroData (
  tag INTEGER PRIMARY KEY NOT NULL, lv INTEGER NOT NULL DEFAULT 0, slv INTEGER NOT NULL DEFAULT 0,
  unlock INTEGER NOT NULL DEFAULT 0,
  isselect INTEGER NOT NULL DEFAULT 0,
  grade INTEGER NOT NULL DEFAULT 0,
  exten TEXT NOT NULL DEFAULT '{}'
);

-- item slots
CREATE TABLE proTable (
  tag INTEGER PRIMARY KEY NOT NULL, ptype INTEGER NOT NULL DEFAULT -1,
  plv INTEGER NOT NULL DEFAULT 0, pgrade INTEGER NOT NULL DEFAULT 0,
  exten TEXT NOT NULL DEFAULT '{}'
);

-- store places
CREATE TABLE proStore (tag INTEGER PRIMARY KEY NOT NULL, pslot INTEGER NOT NULL DEFAULT -1);

-- hero packages
CREATE TABLE heroPro (
  tag INTEGER PRIMARY KEY NOT NULL,
  p0slot INTEGER NOT NULL DEFAULT -1, p1slot INTEGER NOT NULL DEFAULT -1, p2slot INTEGER NOT NULL DEFAULT -1,
  p3slot INTEGER NOT NULL DEFAULT -1, p4slot INTEGER NOT NULL DEFAULT -1, p5slot INTEGER NOT NULL DEFAULT -1
);

-- collection pieces held
CREATE TABLE CollectionTable (tag INTEGER PRIMARY KEY NOT NULL, count INTEGER NOT NULL DEFAULT 0);

-- daily reward
CREATE TABLE daily_reward_table (timestamp INTEGER NOT NULL DEFAULT 0, times INTEGER NOT NULL DEFAULT 0);

-- tower rows
CREATE TABLE towerData (
  tag INTEGER PRIMARY KEY NOT NULL, unlock INTEGER NOT NULL DEFAULT 0,
  stone0 INTEGER NOT NULL DEFAULT -1, stone1 INTEGER NOT NULL DEFAULT -1, stone2 INTEGER NOT NULL DEFAULT -1,
  exten TEXT NOT NULL DEFAULT '{}'
);

-- achievements: -1 not reached, 0 reached, 1 reward taken
CREATE TABLE achievementTable (tag INTEGER PRIMARY KEY NOT NULL, get INTEGER NOT NULL DEFAULT -1);

-- achievement progress records (JSON text)
CREATE TABLE record_table (tag TEXT PRIMARY KEY NOT NULL, info TEXT NOT NULL);

-- stories
CREATE TABLE story_dialog (
  tag INTEGER PRIMARY KEY NOT NULL, play_count INTEGER NOT NULL DEFAULT 0,
  need_to_play INTEGER NOT NULL DEFAULT 0,
  exten TEXT NOT NULL DEFAULT '{}'
);

-- starting rows
INSERT INTO game_data (key, value) VALUES
  ('game_mer', '1000'),
  ('qx_free_raffle_hero_count', '0'),
  ('qx_free_raffle_pro_count', '0'),
  ('game_version', '6'),
  ('6', '1'),
  ('victory_times', '0'),
  ('music_value', '1.00'),
  ('sound_value', '1.00');

-- chapter 0 open and selected; the other chapters closed
INSERT INTO mapData (tag,unlock,dlv0,dlv1,dlv2,isselect,curlv,curdlv,maxlv,dlv0_reward,dlv1_reward,dlv2_reward,exten)
  VALUES (0,1,0,0,0,1,0,0,0,0,0,0,'{}');
INSERT INTO mapData (tag) VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10);

-- every hero kind, none owned yet (the first start recruits 25, 4 and 11)
INSERT INTO heroData (tag) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12),
  (13),(14),(15),(16),(17),(18),(19),(20),(21),(22),(23),(24),(25);

INSERT INTO achievementTable (tag,get) VALUES (0,-1),(1,-1),(2,-1),(3,-1),(4,-1),(5,-1),(6,-1),
  (7,-1),(8,-1),(9,-1),(10,-1),(11,-1),(12,-1);

INSERT INTO daily_reward_table (timestamp,times) VALUES (0,0);
