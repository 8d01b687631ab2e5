<?xml version="1.0" encoding="UTF-8"?>
<!--
  The author's review of an exported test as one HTML page: the goal groups and goals as headings,
  each goal's interpretation and comparison texts as lists, every group with its questions and
  options as form controls.

  The page is written as text, so every data text passes through an escaping template on its way
  out: "html" for captions, task texts, labels and attribute values; "php-string" for the texts
  that stand inside the runner's PHP label fragments; "js-string" for the texts that stand inside
  the page's own scripts. The converter blanks the first and the last line of the output, so the
  page sits between two empty lines.

  Every look-up goes through a key, so the page grows in step with the document.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:output method="text" encoding="utf-8"/>

  <xsl:key name="goalGroupByName" match="/test/goalgroup" use="@name"/>
  <!-- A goal's caption is looked up among the goals of goal groups only. -->
  <xsl:key name="goalByName" match="/test/goalgroup/goal" use="@name"/>
  <xsl:key name="groupById" match="/test/group" use="@id"/>
  <!-- Keys over the two lists below, each of which is a document of its own. -->
  <xsl:key name="goalGroupRecordById" match="goalGroupRecord" use="@id"/>
  <xsl:key name="goalRecordById" match="goalRecord" use="@id"/>

  <!-- Goal-group list: one record per option of the goal-group choice group. -->
  <xsl:variable name="goalGroupList">
    <xsl:for-each select="key('groupById', '1')/question/option">
      <xsl:variable name="name" select="substring-after(@ifchecked, ':')"/>
      <goalGroupRecord id="{@goto}" name="{$name}" caption="{key('goalGroupByName', $name)/@caption}"/>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="goalGroups" select="exsl:node-set($goalGroupList)"/>

  <!-- Goal list: one record per option of each goal-group record's goal choice group, with the
       goal's interpretation and comparison texts. -->
  <xsl:variable name="goalList">
    <xsl:for-each select="$goalGroups/goalGroupRecord">
      <xsl:variable name="choiceId" select="@id"/>
      <!-- Back in the test document, where the keys over it work. -->
      <xsl:for-each select="$root">
        <xsl:for-each select="key('groupById', $choiceId)/question/option">
          <xsl:variable name="name" select="substring-after(@ifchecked, ':')"/>
          <xsl:variable name="goal" select="key('goalByName', $name)[1]"/>
          <goalRecord id="{@goto}" name="{$name}" caption="{$goal/@caption}">
            <interpretations>
              <xsl:for-each select="$goal/interpretation/text">
                <item><xsl:value-of select="."/></item>
              </xsl:for-each>
            </interpretations>
            <comparisons>
              <xsl:for-each select="$goal/comparison/text">
                <item><xsl:value-of select="."/></item>
              </xsl:for-each>
            </comparisons>
          </goalRecord>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="goals" select="exsl:node-set($goalList)"/>

  <xsl:variable name="root" select="/"/>

  <xsl:template match="/">
    <xsl:apply-templates select="test"/>
  </xsl:template>

  <xsl:template match="test">
    <xsl:text><![CDATA[
<html>
<head>
<title>Модуль тестирования службы знакомств</title>
<link rel="stylesheet" type="text/css" href="report.css">
<script type="text/javascript" src="js/slider.js"></script>
<script type="text/javascript">
function setValue(control, value) {
  if (control.value == '') {
    control.value = value;
    value++;
  }
  return value;
}
</script>
</head>
<body>
]]></xsl:text>
    <xsl:for-each select="group">
      <xsl:variable name="id" select="string(@id)"/>
      <xsl:variable name="goalGroup">
        <xsl:for-each select="$goalGroups">
          <xsl:copy-of select="key('goalGroupRecordById', $id)"/>
        </xsl:for-each>
      </xsl:variable>
      <xsl:variable name="goal">
        <xsl:for-each select="$goals">
          <xsl:copy-of select="key('goalRecordById', $id)"/>
        </xsl:for-each>
      </xsl:variable>
      <xsl:variable name="goalGroupMatches" select="exsl:node-set($goalGroup)/goalGroupRecord"/>
      <xsl:variable name="goalMatches" select="exsl:node-set($goal)/goalRecord"/>
      <xsl:choose>
        <xsl:when test="$id = '1'">
          <xsl:text><![CDATA[<h1>Тесты</h1>
]]></xsl:text>
        </xsl:when>
        <!-- An id that two records share picks neither; the group falls through. -->
        <xsl:when test="count($goalGroupMatches) = 1">
          <xsl:text><![CDATA[<h2>Раздел&nbsp;:&nbsp;]]></xsl:text>
          <xsl:call-template name="html">
            <xsl:with-param name="text" select="$goalGroupMatches/@caption"/>
          </xsl:call-template>
          <xsl:text><![CDATA[</h2>
]]></xsl:text>
        </xsl:when>
        <xsl:when test="count($goalMatches) = 1">
          <xsl:text><![CDATA[<h3>Тест&nbsp;:&nbsp;]]></xsl:text>
          <xsl:call-template name="html">
            <xsl:with-param name="text" select="$goalMatches/@caption"/>
          </xsl:call-template>
          <xsl:text><![CDATA[</h3>
<h4>Интерпретации:</h4>
]]></xsl:text>
          <xsl:call-template name="list">
            <xsl:with-param name="items" select="$goalMatches/interpretations/item"/>
          </xsl:call-template>
          <xsl:text><![CDATA[<h4>Сравнения:</h4>
]]></xsl:text>
          <xsl:call-template name="list">
            <xsl:with-param name="items" select="$goalMatches/comparisons/item"/>
          </xsl:call-template>
          <xsl:text><![CDATA[<h4>Вопросы:</h4>
]]></xsl:text>
          <xsl:apply-templates select="." mode="render"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="." mode="render"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
    <xsl:text><![CDATA[</body>
</html>
]]></xsl:text>
  </xsl:template>

  <xsl:template name="list">
    <xsl:param name="items"/>
    <xsl:text><![CDATA[<ul>
]]></xsl:text>
    <xsl:for-each select="$items">
      <xsl:text><![CDATA[<li>]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="string(.)"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</li>
]]></xsl:text>
    </xsl:for-each>
    <xsl:text><![CDATA[</ul>
]]></xsl:text>
  </xsl:template>

  <!-- A group: its task, its questions, then its lists, each with its own task and questions. -->
  <xsl:template match="group" mode="render">
    <xsl:text><![CDATA[<div class="group">
]]></xsl:text>
    <xsl:if test="@male">
      <xsl:text><![CDATA[<div class="task">]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@male"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</div>
]]></xsl:text>
    </xsl:if>
    <xsl:apply-templates select="question"/>
    <xsl:for-each select="list">
      <xsl:if test="@male">
        <xsl:text><![CDATA[<div class="task" name="list" id="list">]]></xsl:text>
        <xsl:call-template name="html">
          <xsl:with-param name="text" select="@male"/>
        </xsl:call-template>
        <xsl:text><![CDATA[</div>
]]></xsl:text>
      </xsl:if>
      <xsl:apply-templates select="question"/>
    </xsl:for-each>
    <xsl:text><![CDATA[</div>
]]></xsl:text>
  </xsl:template>

  <xsl:template match="question">
    <!-- The position number: for an option id q12o3 it is 12. -->
    <xsl:variable name="p" select="substring-before(substring-after(option[1]/@id, 'q'), 'o')"/>
    <xsl:variable name="type" select="string(@type)"/>
    <xsl:variable name="qid" select="generate-id()"/>
    <xsl:variable name="valueBar" select="contains($type, 'value-bar')"/>
    <xsl:variable name="kind">
      <xsl:choose>
        <xsl:when test="$type = 'single' or $type = 'enum'">radio</xsl:when>
        <xsl:when test="$type = 'multiple' or $type = 'enum-multiple'">checkbox</xsl:when>
        <xsl:when test="$type = 'value'">text</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="escapedP">
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="$p"/>
      </xsl:call-template>
    </xsl:variable>

    <xsl:text><![CDATA[<div id="d]]></xsl:text>
    <xsl:value-of select="$escapedP"/>
    <xsl:text><![CDATA[" name="d]]></xsl:text>
    <xsl:value-of select="$escapedP"/>
    <xsl:text><![CDATA[" class="question"]]></xsl:text>
    <xsl:if test="$p != '1'">
      <xsl:text><![CDATA[ style="display: none"]]></xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[>
]]></xsl:text>
    <xsl:if test="$type = 'click-range'">
      <xsl:text><![CDATA[<script type="text/javascript">var counter_]]></xsl:text>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[ = 0;</script>
]]></xsl:text>
    </xsl:if>
    <xsl:if test="@male">
      <xsl:text><![CDATA[<div class="task">]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@male"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</div>
]]></xsl:text>
    </xsl:if>
    <xsl:if test="$valueBar">
      <xsl:text><![CDATA[<table class="value_bar_table" cellpadding="0" cellspacing="0" border="0">
]]></xsl:text>
    </xsl:if>
    <xsl:if test="$kind = 'text'">
      <xsl:text><![CDATA[<input type="text" class="question_value" size="200px" name="]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@id"/>
      </xsl:call-template>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[" id="]]></xsl:text>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[">
]]></xsl:text>
    </xsl:if>
    <xsl:for-each select="option">
      <xsl:choose>
        <xsl:when test="$type = 'click-range'">
          <xsl:call-template name="click-range-option">
            <xsl:with-param name="p" select="$p"/>
            <xsl:with-param name="qid" select="$qid"/>
            <xsl:with-param name="position" select="position()"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$valueBar">
          <xsl:call-template name="value-bar-option"/>
        </xsl:when>
        <xsl:when test="$kind = 'radio'">
          <xsl:call-template name="radio-option">
            <xsl:with-param name="qid" select="$qid"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$kind = 'checkbox'">
          <xsl:call-template name="checkbox-option">
            <xsl:with-param name="qid" select="$qid"/>
          </xsl:call-template>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="not($valueBar)">
        <xsl:text><![CDATA[<br>
]]></xsl:text>
      </xsl:if>
    </xsl:for-each>
    <xsl:if test="$valueBar">
      <xsl:text><![CDATA[</table>
]]></xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[</div>
]]></xsl:text>
  </xsl:template>

  <!-- A numbered field, its hidden twin that the runner reads, and the link that numbers them:
       the next number of the question's counter, and "scale:number" in the twin. -->
  <xsl:template name="click-range-option">
    <xsl:param name="p"/>
    <xsl:param name="qid"/>
    <xsl:param name="position"/>
    <xsl:variable name="field" select="concat('q', $p, 'o', $position, 'id', $qid)"/>
    <xsl:variable name="fieldAttribute">
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="$field"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="fieldInScript">
      <xsl:call-template name="js-string-in-attribute">
        <xsl:with-param name="text" select="$field"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:text><![CDATA[<input type="text" size="3" readonly name="]]></xsl:text>
    <xsl:value-of select="$fieldAttribute"/>
    <xsl:text><![CDATA[" id="]]></xsl:text>
    <xsl:value-of select="$fieldAttribute"/>
    <xsl:text><![CDATA["><input type="hidden" name="]]></xsl:text>
    <xsl:value-of select="$fieldAttribute"/>
    <xsl:text><![CDATA[h" id="]]></xsl:text>
    <xsl:value-of select="$fieldAttribute"/>
    <xsl:text><![CDATA[h"><a href="javascript:void(0)" onclick="counter_]]></xsl:text>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[ = setValue(document.getElementById(']]></xsl:text>
    <xsl:value-of select="$fieldInScript"/>
    <xsl:text><![CDATA['), counter_]]></xsl:text>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[); document.getElementById(']]></xsl:text>
    <xsl:value-of select="$fieldInScript"/>
    <xsl:text><![CDATA[h').value = ']]></xsl:text>
    <xsl:call-template name="js-string-in-attribute">
      <xsl:with-param name="text" select="concat(@scale, ':')"/>
    </xsl:call-template>
    <xsl:text><![CDATA[' + document.getElementById(']]></xsl:text>
    <xsl:value-of select="$fieldInScript"/>
    <xsl:text><![CDATA[').value; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <!-- A row of the value-bar table: the label, the slider, and the field the slider fills. -->
  <xsl:template name="value-bar-option">
    <xsl:variable name="field">
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@id"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:text><![CDATA[<tr><td width="30%">]]></xsl:text>
    <xsl:call-template name="label">
      <xsl:with-param name="plain" select="true()"/>
    </xsl:call-template>
    <xsl:text><![CDATA[</td><td width="15%"><script type="text/javascript">
new slider({'s_name' : ']]></xsl:text>
    <xsl:call-template name="js-string">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[', 'scale_name' : ']]></xsl:text>
    <xsl:call-template name="js-string">
      <xsl:with-param name="text" select="@scale"/>
    </xsl:call-template>
    <xsl:text><![CDATA[', 'n_minValue' : 0, 'n_maxValue' : 10, 'n_value' : 20, 'n_step' : 1}, {'b_vertical' : false, 'b_watch' : true, 'n_controlWidth' : 120, 'n_controlHeight' : 16, 'n_sliderWidth' : 15, 'n_sliderHeight' : 16, 'n_pathLeft' : 1, 'n_pathTop' : 1, 'n_pathLength' : 103, 's_imgControl' : 'img/blueh_bg.gif', 's_imgSlider' : 'img/blueh_sl.gif', 'n_zIndex' : 1});
</script></td><td><input type="text" size="3" readonly name="]]></xsl:text>
    <xsl:value-of select="$field"/>
    <xsl:text><![CDATA[" id="]]></xsl:text>
    <xsl:value-of select="$field"/>
    <xsl:text><![CDATA[" value="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@ifchecked"/>
    </xsl:call-template>
    <xsl:text><![CDATA["><input type="hidden" name="]]></xsl:text>
    <xsl:value-of select="$field"/>
    <xsl:text><![CDATA[h" id="]]></xsl:text>
    <xsl:value-of select="$field"/>
    <xsl:text><![CDATA[h"></td></tr>
]]></xsl:text>
  </xsl:template>

  <!-- A radio button named after the question part of the option id (q12 of q12o3), its value
       the rest of the id in brackets followed by the assignment the runner performs. -->
  <xsl:template name="radio-option">
    <xsl:param name="qid"/>
    <xsl:variable name="oid" select="generate-id()"/>
    <xsl:text><![CDATA[<input type="radio" id="]]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="substring-before(@id, 'o')"/>
    </xsl:call-template>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[" value="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="concat('[', substring-after(@id, 'o'), ']', @ifchecked)"/>
    </xsl:call-template>
    <xsl:text><![CDATA["><a href="javascript:void(0)" onclick="document.getElementById(']]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[').checked = true; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <xsl:template name="checkbox-option">
    <xsl:param name="qid"/>
    <xsl:variable name="oid" select="generate-id()"/>
    <xsl:text><![CDATA[<input type="checkbox" id="]]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:value-of select="$qid"/>
    <xsl:text>"</xsl:text>
    <xsl:if test="@ifchecked">
      <xsl:text><![CDATA[ value="]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@ifchecked"/>
      </xsl:call-template>
      <xsl:text>"</xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[><a href="javascript:void(0)" onclick="var box = document.getElementById(']]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA['); box.checked = !box.checked; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <!-- An option's label. With both texts the runner chooses on the respondent's sex:
         <?php echo ($respondent->sex == 'm') ? 'male text' : 'female text'; ?>
       the texts escaped for HTML and then for PHP single-quoted strings, so that neither a quote
       nor "?>" inside them ends the string or the fragment. The plain form (value-bar rows,
       where the label is shown as it stands) is the same choice without the PHP tags. With one
       text only, that text. -->
  <xsl:template name="label">
    <xsl:param name="plain" select="false()"/>
    <xsl:choose>
      <xsl:when test="@male and @female">
        <xsl:if test="not($plain)">
          <xsl:text><![CDATA[<?php ]]></xsl:text>
        </xsl:if>
        <xsl:text><![CDATA[echo ($respondent->sex == 'm') ? ']]></xsl:text>
        <xsl:call-template name="php-string">
          <xsl:with-param name="text" select="@male"/>
        </xsl:call-template>
        <xsl:text><![CDATA[' : ']]></xsl:text>
        <xsl:call-template name="php-string">
          <xsl:with-param name="text" select="@female"/>
        </xsl:call-template>
        <xsl:text>';</xsl:text>
        <xsl:if test="not($plain)">
          <xsl:text><![CDATA[ ?>]]></xsl:text>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="html">
          <xsl:with-param name="text" select="concat(@male, @female)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Escaping. Each replacement walks its occurrences only, and a text without any of the
       characters is written as it is. -->

  <xsl:template name="html">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&amp;') or contains($text, '&lt;') or contains($text, '&gt;') or contains($text, '&quot;')">
        <xsl:variable name="amp">
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="$text"/>
            <xsl:with-param name="from" select="'&amp;'"/>
            <xsl:with-param name="to" select="'&amp;amp;'"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="lt">
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="string($amp)"/>
            <xsl:with-param name="from" select="'&lt;'"/>
            <xsl:with-param name="to" select="'&amp;lt;'"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="gt">
          <xsl:call-template name="replace">
            <xsl:with-param name="text" select="string($lt)"/>
            <xsl:with-param name="from" select="'&gt;'"/>
            <xsl:with-param name="to" select="'&amp;gt;'"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="string($gt)"/>
          <xsl:with-param name="from" select="'&quot;'"/>
          <xsl:with-param name="to" select="'&amp;quot;'"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A text inside a PHP single-quoted string that is itself HTML text. -->
  <xsl:template name="php-string">
    <xsl:param name="text"/>
    <xsl:variable name="backslash">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="$text"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="quote">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($backslash)"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">\'</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="string($quote)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A text inside a single-quoted script string of a script element: no quote or backslash
       ends the string, no line break splits it, no "<" can start "</script" and, as for the
       HTML texts, no "<?" or "?>" is left for PHP to take as its own. -->
  <xsl:template name="js-string">
    <xsl:param name="text"/>
    <xsl:variable name="backslash">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="$text"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="quote">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($backslash)"/>
        <xsl:with-param name="from">'</xsl:with-param>
        <xsl:with-param name="to">\'</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="lt">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($quote)"/>
        <xsl:with-param name="from" select="'&lt;'"/>
        <xsl:with-param name="to" select="'\x3C'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="gt">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($lt)"/>
        <xsl:with-param name="from" select="'&gt;'"/>
        <xsl:with-param name="to" select="'\x3E'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="cr">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($gt)"/>
        <xsl:with-param name="from" select="'&#13;'"/>
        <xsl:with-param name="to" select="'\r'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="string($cr)"/>
      <xsl:with-param name="from" select="'&#10;'"/>
      <xsl:with-param name="to" select="'\n'"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The same, for a script string that stands in an attribute value. -->
  <xsl:template name="js-string-in-attribute">
    <xsl:param name="text"/>
    <xsl:variable name="script">
      <xsl:call-template name="js-string">
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="string($script)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- from is one character throughout, so a long text can be cut anywhere: halving it keeps the
       recursion shallow however many occurrences the text holds. -->
  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $from))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 256">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, $from)"/>
        <xsl:value-of select="$to"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
