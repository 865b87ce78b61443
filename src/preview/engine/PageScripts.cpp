#include "PageScripts.h"

#include "ThemeScheme.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace
{
const QString kName = QStringLiteral("vellumary-page");

// fetch() of an address on the theme's own host, answered through XMLHttpRequest, which the
// engine does serve from the theme; any other address goes to the engine's own fetch().
const char kThemeFetch[] = R"(
(() => {
    const engineFetch = window.fetch;
    if (!engineFetch)
        return;
    const origin = location.protocol + '//' + location.host;
    const themeFetch = function (input, init) {
        let request;
        try {
            request = new Request(input, init);
        } catch (e) {
            return engineFetch.apply(this, arguments);
        }
        const address = new URL(request.url, document.baseURI);
        if (address.protocol + '//' + address.host !== origin)
            return engineFetch.apply(this, arguments);
        return request.arrayBuffer().then(body => new Promise((resolve, reject) => {
            const xhr = new XMLHttpRequest();
            xhr.open(request.method, address.href);
            xhr.responseType = 'arraybuffer';
            request.headers.forEach((value, name) => xhr.setRequestHeader(name, value));
            if (request.signal)
                request.signal.addEventListener('abort', () => xhr.abort());
            xhr.onload = () => {
                const headers = new Headers();
                for (const line of xhr.getAllResponseHeaders().trim().split(/[\r\n]+/)) {
                    const colon = line.indexOf(':');
                    if (colon > 0)
                        headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
                }
                const status = xhr.status || 200;
                const response = new Response(status === 204 ? null : xhr.response,
                                              {status, statusText: xhr.statusText, headers});
                Object.defineProperty(response, 'url', {value: address.href});
                resolve(response);
            };
            xhr.onerror = () => reject(new TypeError('Failed to fetch'));
            xhr.onabort = () => reject(new DOMException('The user aborted a request.', 'AbortError'));
            xhr.send(['GET', 'HEAD'].includes(request.method) ? null : body);
        }));
    };
    window.fetch = themeFetch;
})();
)";

// Without the constructors a page cannot start a connection. Every document gets this script
// before its own, but a frame's first, empty document is there before any script can run in
// it, and the page can reach into it at once (iframe.contentWindow, window[0]): each frame is
// sealed too, as soon as a change of the document may have made one, and its own ways of
// adding frames are watched the same way.
const char kNoWebRtc[] = R"(
(() => {
    const top = window;
    const sealed = new WeakSet();
    const sealFrames = () => seal(top);
    function seal(w) {
        try {
            const document = w.document;
            if (!sealed.has(document)) {
                sealed.add(document);
                for (const name of Object.getOwnPropertyNames(w)) {
                    if (/^(webkit)?RTC/.test(name)) {
                        try {
                            delete w[name];
                        } catch (e) {
                        }
                    }
                }
                if (w !== top)
                    watch(w);
            }
            for (let i = 0; i < w.length; ++i)
                seal(w[i]);
        } catch (e) {
            // A frame of another origin: the script runs in it on its own.
        }
    }
    function wrap(proto, name) {
        const d = proto && Object.getOwnPropertyDescriptor(proto, name);
        if (!d || !d.configurable)
            return;
        if (typeof d.value === 'function') {
            const f = d.value;
            d.value = {[name](...args) {
                try {
                    return f.apply(this, args);
                } finally {
                    sealFrames();
                }
            }}[name];
        } else if (d.set) {
            const set = d.set;
            d.set = function (value) {
                try {
                    set.call(this, value);
                } finally {
                    sealFrames();
                }
            };
        } else if (d.get) {
            const get = d.get;
            d.get = function () {
                const value = get.call(this);
                sealFrames();
                return value;
            };
        } else {
            return;
        }
        Object.defineProperty(proto, name, d);
    }
    function watch(w) {
        const ways = {
            Node: ['appendChild', 'insertBefore', 'replaceChild'],
            Element: ['append', 'prepend', 'after', 'before', 'replaceWith', 'replaceChildren',
                      'insertAdjacentElement', 'insertAdjacentHTML', 'innerHTML', 'outerHTML'],
            CharacterData: ['after', 'before', 'replaceWith'],
            DocumentType: ['after', 'before', 'replaceWith'],
            Document: ['write', 'writeln', 'append', 'prepend', 'replaceChildren', 'execCommand'],
            DocumentFragment: ['append', 'prepend', 'replaceChildren'],
            ShadowRoot: ['innerHTML'],
            Range: ['insertNode', 'surroundContents'],
            HTMLIFrameElement: ['contentWindow', 'contentDocument'],
            HTMLFrameElement: ['contentWindow', 'contentDocument'],
            HTMLObjectElement: ['contentWindow', 'contentDocument', 'getSVGDocument'],
            HTMLEmbedElement: ['getSVGDocument'],
        };
        for (const [type, names] of Object.entries(ways)) {
            for (const name of names)
                wrap(w[type] && w[type].prototype, name);
        }
        // Frames the parser adds are sealed before the page's next script runs.
        new w.MutationObserver(sealFrames).observe(w.document, {childList: true, subtree: true});
    }
    watch(top);
    seal(top);
})();
)";
} // namespace

namespace PageScripts
{
void install(QWebEngineScriptCollection& scripts, bool otherHostsAllowed)
{
    for (const QWebEngineScript& old : scripts.find(kName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(kName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // In the page's own world, where its scripts see what it changes.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    QString source = QString::fromLatin1(kThemeFetch);
    if (!otherHostsAllowed)
        source += QString::fromLatin1(kNoWebRtc);
    script.setSourceCode(source);
    scripts.insert(script);
}
} // namespace PageScripts
