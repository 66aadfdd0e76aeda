-- Rows a fresh back-end serves. Loaded once, while the settings, ad, campaign and online
-- tables are all empty; edit the database afterwards, not this file, to change a live server.

-- 1: store-update announcement. Show flag (int1) 0: no prompt until a newer version ships.
-- string1 is the newest version: the app's own version text (engine::Application::version())
-- until a newer one ships, so no player is asked to update to the version they run.
INSERT INTO general (id, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5)
VALUES (1, 0, 0, 0, 0, 0, '1.0',
        '新しいバージョンがあります。アップデートしてください。',
        'A new version is available. Please update the app.',
        'アップデートのお知らせ', 'Update available');

-- 2: rating prompt after 3 finished games, win or not; Japanese texts.
INSERT INTO general (id, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5)
VALUES (2, 3, 0, 0, 0, 0, 'アプリの評価',
        'いつもご利用ありがとうございます。よろしければ評価をお願いします。',
        '評価する', 'あとで', '評価しない');

-- 3: rating prompt, English texts.
INSERT INTO general (id, int1, int2, int3, int4, int5, string1, string2, string3, string4, string5)
VALUES (3, 0, 0, 0, 0, 0, 'Rate this app',
        'Thank you for playing. Would you rate the app?',
        'Rate', 'Later', 'No thanks');

-- 5: first board view 2D for every language (int1, int2 = 0); online play offered (int3 below
-- the app's version code); online opponents on by default in both languages (int4, int5 = 0).
INSERT INTO general (id, int1, int2, int3, int4, int5)
VALUES (5, 0, 0, 0, 0, 0);

-- 6: no extra link button in the exit dialog.
INSERT INTO general (id, int1, int2, int3, int4, int5, string1, string2, string3)
VALUES (6, 0, 0, 0, 0, 0, '', '', '');

-- Ad rows, one per placement spot, each always shown with the placement's first view:
-- 1 banner, 2 result interstitial, 3 knight's-tour result interstitial, 4 rewarded video,
-- 5 app-open.
INSERT INTO ad (spot, type, active, percent, reward, language) VALUES (1, 0, 1, 100, 0, NULL);
INSERT INTO ad (spot, type, active, percent, reward, language) VALUES (2, 0, 1, 100, 0, NULL);
INSERT INTO ad (spot, type, active, percent, reward, language) VALUES (3, 0, 1, 100, 0, NULL);
INSERT INTO ad (spot, type, active, percent, reward, language) VALUES (4, 0, 1, 100, 1, NULL);
INSERT INTO ad (spot, type, active, percent, reward, language) VALUES (5, 0, 1, 100, 0, NULL);

-- Campaign date bounds (start_time, end_time) are ISO 8601 instants with their UTC offset,
-- such as '2026-04-01T00:00:00+09:00'; NULL leaves that side open. The game does not show a row
-- whose bound it cannot read.
-- One campaign at spot 1 (the title) in each language: not before the third occasion, then every sixth,
-- and never again once the player has said yes.
INSERT INTO incentive (id, spot, active, language, first_view, last, interval, incentive_type,
                       incentive_volume, title, message, text_ok, text_ng, url, start_time, end_time)
VALUES (2, 1, 1, 'japanese', 2, 1, 5, 0, 0, 'ナイトツアーに挑戦',
        '6000問のナイトツアーパズルで頭の体操をしませんか？', '詳しく見る', 'とじる',
        'https://example.com/chess/knight-tour', NULL, NULL);
INSERT INTO incentive (id, spot, active, language, first_view, last, interval, incentive_type,
                       incentive_volume, title, message, text_ok, text_ng, url, start_time, end_time)
VALUES (1, 1, 1, '!japanese', 2, 1, 5, 0, 0, 'Try the knight''s tour',
        'Train your mind with 6000 knight''s tour puzzles.', 'Learn more', 'Close',
        'https://example.com/chess/knight-tour', NULL, NULL);

-- Hub servers for random and friend matches.
INSERT INTO online (id, server_no, friend_server_no) VALUES (1, 1, 1);
