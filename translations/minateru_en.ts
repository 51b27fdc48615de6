<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>Message</name>
    <message>
        <source>ゼロによる除算</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>0 による浮動小数点数除算</source>
        <translation>Floating-point division by zero</translation>
    </message>
    <message>
        <source>ファイル %s を作成できません</source>
        <translation>The file %s cannot be created</translation>
    </message>
    <message>
        <source>ファイル %s を開けません</source>
        <translation>The file %s cannot be opened</translation>
    </message>
    <message>
        <source>ストリームの読み込みエラー</source>
        <translation>Error reading a stream</translation>
    </message>
    <message>
        <source>ストリームへの書き込みエラー</source>
        <translation>Error writing to a stream</translation>
    </message>
    <message>
        <source>JPEG エラー #%d</source>
        <translation>JPEG error #%d</translation>
    </message>
    <message>
        <source>&apos;%s&apos; の取得に失敗しました</source>
        <translation>Reading &apos;%s&apos; failed</translation>
    </message>
    <message>
        <source>&apos;%s&apos; の設定に失敗しました</source>
        <translation>Setting &apos;%s&apos; failed</translation>
    </message>
    <message>
        <source>&apos;%s&apos; のデータ型が不正です</source>
        <translation>&apos;%s&apos; has the wrong data type</translation>
    </message>
    <message>
        <source>%s に書き込めません</source>
        <translation>%s cannot be written</translation>
    </message>
    <message>
        <source>不正なファイル名 - %s</source>
        <translation>Invalid file name - %s</translation>
    </message>
    <message>
        <source>拡張子 .%s の画像形式は処理できません</source>
        <translation>Pictures with the extension .%s cannot be read</translation>
    </message>
    <message>
        <source>ビットマップ イメージは有効ではありません</source>
        <translation>The bitmap image is not valid</translation>
    </message>
    <message>
        <source>アイコン イメージは有効ではありません</source>
        <translation>The icon image is not valid</translation>
    </message>
    <message>
        <source>メタファイルは有効ではありません</source>
        <translation>The metafile is not valid</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>ミナテル</source>
        <extracomment>The application title: the caption of every message box.</extracomment>
        <translation>Minateru</translation>
    </message>
    <message>
        <source>( 現在設定されている壁紙 )</source>
        <extracomment>The first entry of the bookmark list.</extracomment>
        <translation>( Current wallpaper )</translation>
    </message>
    <message>
        <source>線形補完処理中 %d %%</source>
        <extracomment>The status line while the high-quality style resamples.</extracomment>
        <translation>Resampling %d %%</translation>
    </message>
    <message>
        <source>完了</source>
        <extracomment>The status line when the resampling is done.</extracomment>
        <translation>Done</translation>
    </message>
    <message>
        <source>ほかのプログラムが %s を使い終わるのを待っています</source>
        <extracomment>The status line while the close waits for the settings file.</extracomment>
        <translation>Waiting for another program to finish with %s</translation>
    </message>
    <message>
        <source>%s はほかのプログラムが使用中のため、書き込めません</source>
        <translation>%s cannot be written: another program is using it</translation>
    </message>
    <message>
        <source>%s<byte value="xd"/> は有効な画像ファイルではありません</source>
        <extracomment>The carriage return after the path stays: the box breaks the line there.</extracomment>
        <translation>%s<byte value="xd"/> is not a valid picture file</translation>
    </message>
    <message>
        <source>名前に改行を含む %s はブックマークに登録できません</source>
        <translation>%s cannot be bookmarked: its name holds a line break</translation>
    </message>
    <message>
        <source>保存先 %s は元の画像ファイルと同じファイルです</source>
        <translation>The destination %s is the picture&apos;s own file</translation>
    </message>
    <message>
        <source>ほかの ミナテル が壁紙を設定中のため、壁紙を設定できません</source>
        <translation>The wallpaper cannot be set: another Minateru is setting it</translation>
    </message>
    <message>
        <source>%s は画像ファイルではなく%sです</source>
        <extracomment>A file that is no picture: the path, then what it is.</extracomment>
        <translation>%s is a %s, not a picture file</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>名前付きパイプ</source>
        <translation>named pipe</translation>
    </message>
    <message>
        <source>ソケット</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>デバイス</source>
        <translation>device</translation>
    </message>
    <message>
        <source>ディスプレイを開けませんでした。DISPLAY（Wayland では WAYLAND_DISPLAY）に表示先を指定してください。</source>
        <translation>The display could not be opened. Name the one to use in DISPLAY (WAYLAND_DISPLAY on Wayland).</translation>
    </message>
    <message>
        <source>画面の色数が %d ビットのため表示できません。15 ビット以上の色数の画面で起動してください。</source>
        <translation>A screen of %d bits per pixel cannot be painted. Start the program on a screen of 15 bits or more.</translation>
    </message>
    <message>
        <source>レジストリ ファイル %s は壊れています (%s)</source>
        <translation>The registry file %s is damaged (%s)</translation>
    </message>
    <message>
        <source>%d 行目: %s</source>
        <translation>line %d: %s</translation>
    </message>
    <message>
        <source>16 進数のバイトがありません</source>
        <translation>a hexadecimal byte is missing</translation>
    </message>
    <message>
        <source>16 進数のバイトが不正です</source>
        <translation>a hexadecimal byte is not valid</translation>
    </message>
    <message>
        <source>= がありません</source>
        <translation>= is missing</translation>
    </message>
    <message>
        <source>NUL 文字があります</source>
        <translation>it holds a NUL character</translation>
    </message>
    <message>
        <source>UTF-16 のデータが不正です</source>
        <translation>the UTF-16 data is not valid</translation>
    </message>
    <message>
        <source>UTF-16 の文字が不正です</source>
        <translation>a UTF-16 character is not valid</translation>
    </message>
    <message>
        <source>[ の後に空白があります</source>
        <translation>a space follows [</translation>
    </message>
    <message>
        <source>] がありません</source>
        <translation>] is missing</translation>
    </message>
    <message>
        <source>dword の値が不正です</source>
        <translation>the dword value is not valid</translation>
    </message>
    <message>
        <source>hex(N) の型が不正です</source>
        <translation>the type of hex(N) is not valid</translation>
    </message>
    <message>
        <source>キーの前に値があります</source>
        <translation>a value comes before any key</translation>
    </message>
    <message>
        <source>キーの行でも値の行でもありません</source>
        <translation>neither a key line nor a value line</translation>
    </message>
    <message>
        <source>データがありません</source>
        <translation>the data is missing</translation>
    </message>
    <message>
        <source>データの形式が不正です</source>
        <translation>the data&apos;s form is not valid</translation>
    </message>
    <message>
        <source>データの後に余分な文字があります</source>
        <translation>extra characters follow the data</translation>
    </message>
    <message>
        <source>ルート キーが不正です</source>
        <translation>the root key is not valid</translation>
    </message>
    <message>
        <source>不正なエスケープがあります</source>
        <translation>an escape is not valid</translation>
    </message>
    <message>
        <source>引用符が閉じていません</source>
        <translation>a quotation mark is not closed</translation>
    </message>
    <message>
        <source>文字コードが不正です</source>
        <translation>the character encoding is not valid</translation>
    </message>
    <message>
        <source>空のキー名があります</source>
        <translation>a key name is empty</translation>
    </message>
    <message>
        <source>継続の \ の前にコンマがありません</source>
        <translation>no comma before the continuing \</translation>
    </message>
    <message>
        <source>継続行が不正です</source>
        <translation>a continuation line is not valid</translation>
    </message>
    <message>
        <source>継続行の間に # の行があります</source>
        <translation>a # line comes between continuation lines</translation>
    </message>
    <message>
        <source>見出しが不正です</source>
        <translation>the header is not valid</translation>
    </message>
    <message>
        <source>%s イメージは有効ではありません</source>
        <extracomment>A damaged picture of a kind beyond the form&apos;s: the kind&apos;s name (PNG, WebP, SVG...).</extracomment>
        <translation>The %s image is not valid</translation>
    </message>
    <message>
        <source>%s 画像を読み込むには、パッケージ %s が必要です</source>
        <extracomment>A kind whose reader is not installed: the kind&apos;s name, then the Debian package.</extracomment>
        <translation>%s pictures need the package %s to be read</translation>
    </message>
    <message>
        <source>%s<byte value="xd"/>%s 画像を読み込むには、パッケージ %s が必要です</source>
        <extracomment>The same in the preview&apos;s box: the path and a carriage return (the box breaks the line there) before it.</extracomment>
        <translation>%s<byte value="xd"/>%s pictures need the package %s to be read</translation>
    </message>
    <message>
        <source>モニター %s はありません（モニター: %s）</source>
        <extracomment>--monitor with a name the session does not have: the name, then the names it has (&quot;-&quot; when none).</extracomment>
        <translation>There is no monitor %s (monitors: %s)</translation>
    </message>
    <message>
        <source>ほかのモニターの壁紙が記録されていません。先に --set だけで壁紙を設定してください</source>
        <translation>No wallpaper is recorded for the other monitors: set one with --set alone first</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>ブックマーク(&amp;B)</source>
        <translation>&amp;Bookmarks</translation>
    </message>
    <message>
        <source>フォルダを追加(&amp;A)</source>
        <translation>&amp;Add folder</translation>
    </message>
    <message>
        <source>現在選択されているディレクトリをブックマークに登録します</source>
        <translation>Adds the selected folder to the bookmarks</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;F)</source>
        <translation>Add &amp;file</translation>
    </message>
    <message>
        <source>現在選択されているファイルをブックマークに登録します</source>
        <translation>Adds the selected file to the bookmarks</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>現在選択されているブックマークを削除します</source>
        <translation>Deletes the selected bookmark</translation>
    </message>
    <message>
        <source>保存ファイル名(&amp;N)</source>
        <translation>Save file &amp;name</translation>
    </message>
    <message>
        <source>保存先ファイル名を指定します。通常この項目は変更する必要がありません</source>
        <translation>Names the file the wallpaper is saved to. Normally it need not be changed</translation>
    </message>
    <message>
        <source>表示方法(&amp;S)</source>
        <translation>&amp;Style</translation>
    </message>
    <message>
        <source>壁紙の表示スタイルを指定します</source>
        <translation>Chooses how the wallpaper is displayed</translation>
    </message>
    <message>
        <source>ミナテル(&amp;R)</source>
        <translation>Set wallpape&amp;r</translation>
    </message>
    <message>
        <source>ミナテルを実行します</source>
        <translation>Sets the picture as the desktop wallpaper</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>リストに表示するファイルの種類を指定します</source>
        <translation>Chooses the kinds of file the list shows</translation>
    </message>
    <message>
        <source>画像ファイルを指定します</source>
        <translation>Chooses the picture file</translation>
    </message>
    <message>
        <source>画像ファイルのあるドライブを指定します</source>
        <translation>Chooses the drive that holds the pictures</translation>
    </message>
    <message>
        <source>画像ファイルのあるディレクトリを指定します</source>
        <translation>Chooses the folder that holds the pictures</translation>
    </message>
    <message>
        <source>現在選択されているファイルのサムネイル画像を表示します</source>
        <translation>Shows a thumbnail of the selected file</translation>
    </message>
    <message>
        <source>全ての画像(*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|ビットマップ(*.bmp)|*.bmp|JPEG画像(*.jpeg,*jpg)|*.jpeg;*jpg</source>
        <extracomment>Pairs of a description and its file masks, split by &quot;|&quot;: only the descriptions are translated, the masks stay as they are.</extracomment>
        <translation>All pictures (*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|Bitmaps (*.bmp)|*.bmp|JPEG pictures (*.jpeg,*jpg)|*.jpeg;*jpg</translation>
    </message>
    <message>
        <source>ファイル一覧</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>ファイルの種類</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>ドライブ</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>フォルダ一覧</source>
        <translation>Folder list</translation>
    </message>
    <message>
        <source>プレビュー</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>ファイル一覧の幅</source>
        <translation>Width of the file list</translation>
    </message>
    <message>
        <source>フォルダ一覧の高さ</source>
        <translation>Height of the folder list</translation>
    </message>
    <message>
        <source>ナギテラ 1.2</source>
        <translation>Nagitera 1.2</translation>
    </message>
    <message>
        <source>エクスプローラ(&amp;E)</source>
        <translation>Op&amp;en folder</translation>
    </message>
    <message>
        <source>選択されている画像のファイル名と大きさ</source>
        <translation>The selected picture&apos;s file name and size</translation>
    </message>
    <message>
        <source>中央に表示（アスペクト比固定で拡大）</source>
        <translation>Centre, fit to the screen (keep the aspect ratio)</translation>
    </message>
    <message>
        <source>中央に表示</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>並べて表示</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>拡大して表示</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>中央に表示（アスペクト比固定で拡大、高画質）</source>
        <translation>Centre, fit to the screen (keep the aspect ratio, high quality)</translation>
    </message>
    <message>
        <source>読み込める全ての画像|*.bmp;*.ico;*.emf;*.wmf;*.jpeg;*.jpg;*.png;*.gif;*.webp;*.tif;*.tiff;*.svg;*.heic;*.heif;*.avif|PNG画像(*.png)|*.png|GIF画像(*.gif)|*.gif|WebP画像(*.webp)|*.webp|TIFF画像(*.tif,*.tiff)|*.tif;*.tiff|SVG画像(*.svg)|*.svg|HEIF画像(*.heic,*.heif)|*.heic;*.heif|AVIF画像(*.avif)|*.avif</source>
        <extracomment>More pairs of a description and its file masks, after those of the form: only the descriptions are translated, the masks stay as they are.</extracomment>
        <translation>All readable pictures|*.bmp;*.ico;*.emf;*.wmf;*.jpeg;*.jpg;*.png;*.gif;*.webp;*.tif;*.tiff;*.svg;*.heic;*.heif;*.avif|PNG pictures (*.png)|*.png|GIF pictures (*.gif)|*.gif|WebP pictures (*.webp)|*.webp|TIFF pictures (*.tif,*.tiff)|*.tif;*.tiff|SVG pictures (*.svg)|*.svg|HEIF pictures (*.heic,*.heif)|*.heic;*.heif|AVIF pictures (*.avif)|*.avif</translation>
    </message>
</context>
</TS>
