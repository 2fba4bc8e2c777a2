# What goes into the Qt and SQLite built for Windows (tools/windows/toolchain.sh),
# sourced by it. The cache is keyed by these values, by the Debian versions of
# qt6-base, sqlite3 and the MinGW-w64 compiler, and by the files listed in
# toolchain_patches, byte for byte: a change of a value here or of any line
# of those files rebuilds the toolchain; a change of a comment here or in
# toolchain.sh does not.

# Raise when the way toolchain.sh builds changes in a way the values below
# do not show, so that the old cache is not taken for the new recipe.
toolchain_recipe=2

# Files whose content goes into the build, relative to tools/windows/.
toolchain_patches=(mingw-w64-x86_64.cmake wintab/wintab.h)

# SQLite, compiled with Debian's own options.
sqlite_flags=(
    -O2 -fno-strict-aliasing
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS
    -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
    -DSQLITE_ENABLE_UNLOCK_NOTIFY
    -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB
    -DSQLITE_ALLOW_ROWID_IN_VIEW
    -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1
    -DSQLITE_ENABLE_LOAD_EXTENSION
    -DSQLITE_ENABLE_JSON1
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS
    -DSQLITE_THREADSAFE=1
    -DSQLITE_ENABLE_FTS3_TOKENIZER=1
    -DSQLITE_USE_URI=1
    -DSQLITE_MAX_SCHEMA_RETRY=25
    -DSQLITE_ENABLE_PREUPDATE_HOOK
    -DSQLITE_ENABLE_SESSION
    -DSQLITE_ENABLE_STMTVTAB
    -DSQLITE_MAX_VARIABLE_NUMBER=250000
)

# Qt: only what the program and its tests use.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF -DFEATURE_opengl_desktop=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_ico=OFF
    -DFEATURE_accessibility=ON
)

# Parts of Qt that neither the program nor its tests use; each one left out
# is compile time saved on every machine that builds this from nothing. The
# direct2d platform (direct2d1_1) alone is a second copy of the windows one;
# direct2d itself stays, as the windows platform draws text with DirectWrite
# only when it is on. mainwindow, toolbar and inputdialog stay because Qt's
# own sources need them.
qt_unused_features=(
    direct2d1_1 pdf picture movie textodfwriter textmarkdownreader textmarkdownwriter
    sharedmemory systemsemaphore undocommand undostack undogroup undoview
    graphicsview graphicseffect mdiarea dockwidget
    calendarwidget datetimeedit wizard fontdialog colordialog filedialog
    filesystemmodel textbrowser columnview listwidget treewidget tablewidget
    toolbox keysequenceedit lcdnumber dial fontcombobox
    progressdialog errormessage scroller gestures splashscreen
    syntaxhighlighter systemtrayicon
)

# Code that Qt carries inside its libraries, whose licences travel with the
# program.
qt_bundled_licences=(
    freetype harfbuzz-ng pcre2 zlib libpng double-conversion md4c tinycbor easing icc
    blake2 sha3 md4 md5 rfc6234 sha1
)
