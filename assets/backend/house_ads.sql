-- House-ad creatives: what the game's own ad network shows on this machine, one of each format
-- (0 banner, 1 interstitial, 2 rewarded, 3 app-open) in each language. Loaded whenever the
-- house_ads table is empty, also into a database made before house ads existed; edit the
-- database afterwards, not this file, to change a live server. To stop serving a creative set
-- its active to 0: a table emptied by hand is seeded again at the next start. Click links must
-- be http(s).

INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (1, 0, 'japanese', 'ナイトツアー6000問', '毎日の頭の体操にどうぞ',
        '#1F3A5F', '#FFFFFF', NULL, 'https://example.com/chess/knight-tour', 0);
INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (2, 0, 'english', '6000 knight''s tours', 'A daily puzzle for your mind',
        '#1F3A5F', '#FFFFFF', NULL, 'https://example.com/chess/knight-tour', 0);

INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (3, 1, 'japanese', 'オンライン対戦', '世界中のプレイヤーと対局しよう。友達とはルームコードで。',
        '#2E5E3A', '#FFFFFF', NULL, 'https://example.com/chess/online', 0);
INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (4, 1, 'english', 'Play online', 'Meet players from everywhere, or a friend with a room code.',
        '#2E5E3A', '#FFFFFF', NULL, 'https://example.com/chess/online', 0);

INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (5, 2, 'japanese', '定跡を学ぼう', '強いCPUに勝つための序盤の考え方を紹介します。',
        '#5F2E1F', '#FFF4E0', NULL, 'https://example.com/chess/openings', 15);
INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (6, 2, 'english', 'Learn the openings', 'How to start a game against the strongest computer levels.',
        '#5F2E1F', '#FFF4E0', NULL, 'https://example.com/chess/openings', 15);

INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (7, 3, 'japanese', 'おかえりなさい', '今日もチェスを楽しみましょう。',
        '#F2E6C9', '#3A2A14', NULL, 'https://example.com/chess', 0);
INSERT INTO house_ads (id, format, language, title, body, background_color, text_color, image_name,
                       click_url, reward_seconds)
VALUES (8, 3, 'english', 'Welcome back', 'Ready for another game of chess?',
        '#F2E6C9', '#3A2A14', NULL, 'https://example.com/chess', 0);
