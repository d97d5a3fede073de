// The module's own imports, which the package's script gives it (web/package/src/core.js):
// declared here only so that emscripten links them as imports of "env".
mergeInto(LibraryManager.library, {
  quenlor_code_page_950: function (codes) {},
  quenlor_today: function () {},
});
