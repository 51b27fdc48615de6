<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown argument: %s</source>
        <translation>不明な引数です: %s</translation>
    </message>
    <message>
        <source>%s goes alone</source>
        <translation>%s はほかのオプションと一緒に指定できません</translation>
    </message>
    <message>
        <source>--set needs a picture file</source>
        <translation>--set には画像ファイルを指定してください</translation>
    </message>
    <message>
        <source>--set goes once, without --help, --version or --restore</source>
        <translation>--set は一度だけ、--help、--version、--restore を付けずに指定してください</translation>
    </message>
    <message>
        <source>--style takes 0, 1, 2, 3 or 4, or a style&apos;s name (fit, centre, tile, stretch, fit-smooth): %s</source>
        <translation>--style には 0、1、2、3、4 か表示方法の名前 (fit、centre、tile、stretch、fit-smooth) を指定してください: %s</translation>
    </message>
    <message>
        <source>--style goes once</source>
        <translation>--style は一度だけ指定してください</translation>
    </message>
    <message>
        <source>--destination needs a file name</source>
        <translation>--destination にはファイル名を指定してください</translation>
    </message>
    <message>
        <source>--destination goes once</source>
        <translation>--destination は一度だけ指定してください</translation>
    </message>
    <message>
        <source>--style and --destination go with --set</source>
        <translation>--style と --destination は --set と一緒に指定してください</translation>
    </message>
    <message>
        <source>%s: a picture to open in the window goes without --set, --restore, --help or --version</source>
        <extracomment>A picture named without an option: the window opens with it.</extracomment>
        <translation>%s: ウィンドウで開く画像は --set、--restore、--help、--version と一緒に指定できません</translation>
    </message>
    <message>
        <source>%s needs a value</source>
        <extracomment>One of Qt&apos;s options without its value.</extracomment>
        <translation>%s には値を指定してください</translation>
    </message>
    <message>
        <source>standard output: %s</source>
        <translation>標準出力: %s</translation>
    </message>
    <message>
        <source>warning: the desktop did not show the wallpaper (%s)</source>
        <extracomment>Exit status 3; the reason comes from the desktop&apos;s back ends.</extracomment>
        <translation>警告: デスクトップに壁紙が表示されませんでした (%s)</translation>
    </message>
    <message>
        <source>warning: the desktop values were not recorded (%s)</source>
        <translation>警告: デスクトップの設定値は記録されませんでした (%s)</translation>
    </message>
    <message>
        <source>warning: nothing to restore (%s)</source>
        <translation>警告: 復元する壁紙がありません (%s)</translation>
    </message>
    <message>
        <source>Usage: minateru [FILE]
       minateru --set FILE [--style STYLE] [--destination BMP | --monitor NAME]
       minateru --restore [--watch] | --list-monitors | --help | --version

Without options the window opens; given FILE, with FILE selected in it, as a
file dropped on the window is.
  --set FILE          compose FILE as the window&apos;s apply does, write it to the
                      destination and show it on the desktop
  --style STYLE       the display style of --set, by its number or its name:
                        0 fit         fit to the screen keeping the aspect ratio
                        1 centre      the picture as it is, centred (or center)
                        2 tile        the picture as it is, tiled
                        3 stretch     the picture stretched over the screen
                        4 fit-smooth  fit, with the high-quality resampler
                      or the name the window shows for it, in either language;
                      default: the style applied last, while the desktop values
                      still record it, else the one they record
  --destination BMP   the wallpaper file; default: the window&apos;s default destination
  --monitor NAME      show FILE on that monitor alone, the others keeping theirs
  --list-monitors     the monitors&apos; names (for --monitor), sizes and places
  --restore           show the recorded wallpaper again on desktops that do not
                      keep their own (for a window manager&apos;s start-up)
  --watch             with --restore: stay, and restore again whenever a monitor
                      is added, removed or resized (X servers and sway)
  --help              this text
  --version           the program&apos;s version
Qt&apos;s own options (-platform, -display, -style, ...) are passed on to Qt.

Exit status:
  0  done
  1  failed; why is on standard error
  2  the arguments were refused; why and this text are on standard error
  3  --set or --restore: the wallpaper file was written and recorded, but no
     desktop showed it; why is on standard error

Files it writes (~/.config and ~/.local/share stand for $XDG_CONFIG_HOME and
$XDG_DATA_HOME):
  ~/.local/share/minateru/ミナテル.bmp
        the wallpaper, unless --destination names another file
  ~/.local/share/minateru/desktop/
        copies of the wallpaper for desktops that keep a picture by its name, and
        the pictures composed for monitors of other sizes
  ~/.config/minateru/registry.reg
        the desktop values: the wallpaper file and its display style
  ~/.config/minateru/applied-style
        the style applied last
  ~/.config/minateru/monitors.ini
        the picture applied last, what was composed for each monitor size, and
        the pictures set for one monitor alone
  ~/.config/minateru/apply.lock
        held while an apply runs, so that one runs at a time
  ~/.config/minateru/minateru.ini
        the window&apos;s bookmarks and last folder, at its close; a copy of the
        program in a folder of the user&apos;s own keeps it beside itself
</source>
        <extracomment>--help. The option names, style names and file names stay as they are; the columns line up in a terminal (a Japanese character takes two columns).</extracomment>
        <translation>使い方: minateru [FILE]
        minateru --set FILE [--style STYLE] [--destination BMP | --monitor NAME]
        minateru --restore [--watch] | --list-monitors | --help | --version

オプションを付けなければウィンドウを開きます。FILE を指定すると、ウィンドウに
ドロップしたファイルと同じように、FILE を選択した状態で開きます。
  --set FILE          FILE をウィンドウの「ミナテル」ボタンと同じように壁紙にして
                      保存先に書き出し、デスクトップに表示します
  --style STYLE       --set の表示方法。番号か名前で指定します:
                        0 fit         アスペクト比を保って画面に合わせて拡大
                        1 centre      画像をそのまま中央に表示 (center も可)
                        2 tile        画像をそのまま並べて表示
                        3 stretch     画像を画面いっぱいに引き伸ばして表示
                        4 fit-smooth  fit と同じく拡大し、高画質の線形補完を使う
                      ウィンドウの表示方法の名前 (日本語でも英語でも) も使えます。
                      省略時: デスクトップの設定値が今も同じ表示方法を記録して
                      いれば最後に設定した表示方法、そうでなければ設定値の表示方法
  --destination BMP   壁紙のファイル。省略時: ウィンドウと同じ既定の保存先
  --monitor NAME      FILE をそのモニターだけに表示し、ほかのモニターはそのまま
  --list-monitors     モニターの名前 (--monitor に指定するもの)、大きさ、位置
  --restore           記録された壁紙を、壁紙を自分で保存しないデスクトップに
                      もう一度表示します (ウィンドウ マネージャの起動時用)
  --watch             --restore と一緒に: 終わらずに残り、モニターが増えたり
                      減ったり大きさが変わったりするたびにもう一度表示します
                      (X サーバと sway)
  --help              この説明
  --version           プログラムのバージョン
Qt のオプション (-platform、-display、-style など) は Qt に渡します。

終了ステータス:
  0  完了
  1  失敗。理由は標準エラー出力にあります
  2  引数が正しくない。理由とこの説明は標準エラー出力にあります
  3  --set、--restore: 壁紙のファイルを書き出して記録したが、どのデスクトップにも
     表示されなかった。理由は標準エラー出力にあります

書き込むファイル (~/.config と ~/.local/share は $XDG_CONFIG_HOME と
$XDG_DATA_HOME のことです):
  ~/.local/share/minateru/ミナテル.bmp
        壁紙 (--destination でほかのファイルを指定しないとき)
  ~/.local/share/minateru/desktop/
        画像をファイル名で覚えるデスクトップに渡す壁紙のコピーと、ほかの大きさの
        モニター用に作った画像
  ~/.config/minateru/registry.reg
        デスクトップの設定値: 壁紙のファイルとその表示方法
  ~/.config/minateru/applied-style
        最後に設定した表示方法
  ~/.config/minateru/monitors.ini
        最後に設定した画像、モニターの大きさごとに作った画像、一つのモニター
        だけに設定した画像の記録
  ~/.config/minateru/apply.lock
        壁紙を設定している間のロック (設定は一度に一つずつ行います)
  ~/.config/minateru/minateru.ini
        ウィンドウを閉じるときに書き込むブックマークと最後のフォルダ。ユーザー
        自身のフォルダにあるプログラムは、このファイルを自分の隣に置きます
</translation>
    </message>
    <message>
        <source>--monitor needs a monitor&apos;s name (--list-monitors gives them)</source>
        <translation>--monitor にはモニターの名前を指定してください (--list-monitors で表示できます)</translation>
    </message>
    <message>
        <source>--monitor goes once</source>
        <translation>--monitor は一度だけ指定してください</translation>
    </message>
    <message>
        <source>--monitor goes with --set</source>
        <translation>--monitor は --set と一緒に指定してください</translation>
    </message>
    <message>
        <source>--monitor and --destination do not go together</source>
        <translation>--monitor と --destination は一緒に指定できません</translation>
    </message>
    <message>
        <source>--watch goes once</source>
        <translation>--watch は一度だけ指定してください</translation>
    </message>
    <message>
        <source>--watch goes with --restore</source>
        <translation>--watch は --restore と一緒に指定してください</translation>
    </message>
    <message>
        <source>this session tells nothing of its monitors</source>
        <translation>このセッションからはモニターの情報を得られません</translation>
    </message>
    <message>
        <source>--watch follows the monitors of an X server or of sway only</source>
        <translation>--watch がモニターの変化を追えるのは X サーバと sway だけです</translation>
    </message>
</context>
<context>
    <name>Reason</name>
    <message>
        <source>%s is not running</source>
        <translation>%s は動いていません</translation>
    </message>
    <message>
        <source>%s did not take the picture</source>
        <translation>%s は画像を受け取りませんでした</translation>
    </message>
    <message>
        <source>%s did not take the picture (%s)</source>
        <translation>%s は画像を受け取りませんでした (%s)</translation>
    </message>
    <message>
        <source>%s; %s</source>
        <extracomment>Why each back end tried did not show the picture.</extracomment>
        <translation>%s。%s</translation>
    </message>
    <message>
        <source>no desktop to show it on</source>
        <translation>壁紙を表示するデスクトップがありません</translation>
    </message>
    <message>
        <source>no file to show</source>
        <extracomment>No wallpaper file is recorded.</extracomment>
        <translation>表示するファイルがありません</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>ファイルを読み込めません</translation>
    </message>
    <message>
        <source>the file %s cannot be read</source>
        <translation>ファイル %s を読み込めません</translation>
    </message>
    <message>
        <source>no picture over all monitors could be written: %s</source>
        <extracomment>One picture over the whole layout, for a desktop that takes one for all monitors.</extracomment>
        <translation>すべてのモニターにまたがる画像を書き込めませんでした: %s</translation>
    </message>
    <message>
        <source>the output name %s holds characters sway would not take literally</source>
        <translation>出力の名前 %s に、sway がそのままでは受け取らない文字があります</translation>
    </message>
    <message>
        <source>a swaybg of the session&apos;s own (process %s) draws over sway&apos;s and could not be ended</source>
        <extracomment>A swaybg the user started, which would cover sway&apos;s own picture.</extracomment>
        <translation>セッション自身の swaybg (プロセス %s) が sway の壁紙の上に描いていて、終了できませんでした</translation>
    </message>
    <message>
        <source>%s, %s</source>
        <extracomment>Why no copy of the picture could be handed to the desktop, place by place.</extracomment>
        <translation>%s、%s</translation>
    </message>
    <message>
        <source>%s&apos;s path %s</source>
        <extracomment>A folder, then what is wrong with its path.</extracomment>
        <translation>%sのパスに %s</translation>
    </message>
    <message>
        <source>no copy could be written in %s</source>
        <translation>%sにコピーを書き込めませんでした</translation>
    </message>
    <message>
        <source>and the file&apos;s own path %s</source>
        <extracomment>The last note: the picture&apos;s own file cannot be handed over either.</extracomment>
        <translation>ファイル自身のパスにも %s</translation>
    </message>
    <message>
        <source>the data folder</source>
        <extracomment>~/.local/share/minateru</extracomment>
        <translation>データ フォルダ</translation>
    </message>
    <message>
        <source>the session&apos;s runtime folder</source>
        <extracomment>$XDG_RUNTIME_DIR</extracomment>
        <translation>セッションのランタイム フォルダ</translation>
    </message>
    <message>
        <source>is not valid UTF-8</source>
        <translation>UTF-8 として正しくない文字があります</translation>
    </message>
    <message>
        <source>holds characters sway would not take literally</source>
        <translation>sway がそのままでは受け取らない文字があります</translation>
    </message>
</context>
</TS>
